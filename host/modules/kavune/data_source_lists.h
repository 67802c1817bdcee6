// KAVUNE's data-source lists, as far as modules rely on them: a list shows the rows of the data set
// its record names, calls the read callback for each row it reads (the transcript notes the row's
// text fields as the callback left them), moves to the row the user picks in its grid, and keeps
// which of its columns are shown and how many leading ones are fixed. The window's refresh command
// (351) runs an SQL data set's statement again and shows its rows, the row that was current (by the
// list's unique keys) current again.
#pragma once

#include <cstdint>
#include <map>
#include <set>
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
    static int SetMarkAbsField(decl::kavune::DsrxList* list, const char* field);
    static int SetAfterRefreshProc(decl::kavune::DsrxList* list, decl::kavune::DsrxAfterRefresh proc);
    static int SetAfterBuildBaseProc(decl::kavune::DsrxList* list, decl::kavune::DsrxAfterBuild proc);
    static int Refresh(decl::kavune::DsrxList* list, int reserved);
    static int Proc(decl::kavune::DsrxList* list, int event, intptr_t data);
    static int Term(decl::kavune::DsrxList* list);
    static uint32_t IsFldInDSR(decl::kavune::DsrxList* list, const MeroFD* field);
    static int ShowColumn(decl::kavune::DsrxList* list, uint32_t column, int show);
    static int IsColumnShown(decl::kavune::DsrxList* list, uint32_t column);
    static int FixColumns(decl::kavune::DsrxList* list, int count);
    static int FixedColumns(decl::kavune::DsrxList* list);

private:
    struct List {
        decl::kavune::DsrxReadRow read = nullptr;
        decl::kavune::DsrxAfterRefresh afterRefresh = nullptr;
        decl::kavune::DsrxAfterBuild afterBuild = nullptr;
        std::string keys;
        std::string synonym;
        const MeroFD* markField = nullptr;  // marks by this field's number; null: by bookmark
        std::set<uint32_t> hidden;          // columns
        int fixed = 0;
    };
    // The list set up for the record, or null.
    static List* Find(decl::kavune::DsrxList* list);
    // Marks the data set's current row in the list's mark set.
    static void MarkCurrentRow(decl::kavune::DsrxList* list, const List& found);
    static void Requery(decl::kavune::DsrxList* list, const List& found);

    std::map<const decl::kavune::DsrxList*, List> lists_;
};

}  // namespace velta::host
