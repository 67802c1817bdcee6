// KAVUNE's data-source lists, as far as modules rely on them: a list shows the rows of the data set
// its record names, calls the read callback for each row it reads (the transcript notes the row's
// text fields as the callback left them), and moves to the row the user picks in its grid.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "velta/abi/procs/kavune.h"

namespace velta::host {

class ProcedureTable;

class DataSourceLists {
public:
    explicit DataSourceLists(ProcedureTable& kavune);

    static int InitEx(decl::kavune::DsrxList* list, IMeroModule* module);
    static int SetReadCallbackProc(decl::kavune::DsrxList* list, decl::kavune::DsrxReadRow read);
    static int SetUniqueKeys(decl::kavune::DsrxList* list, const char* keys);
    static int SetBaseSynonym(decl::kavune::DsrxList* list, const char* synonym);
    static int Refresh(decl::kavune::DsrxList* list, int reserved);
    static int Proc(decl::kavune::DsrxList* list, int event, intptr_t data);
    static int Term(decl::kavune::DsrxList* list);

private:
    struct List {
        decl::kavune::DsrxReadRow read = nullptr;
        std::string keys;
        std::string synonym;
    };
    // The list set up for the record, or null.
    static List* Find(decl::kavune::DsrxList* list);

    std::map<const decl::kavune::DsrxList*, List> lists_;
};

}  // namespace velta::host
