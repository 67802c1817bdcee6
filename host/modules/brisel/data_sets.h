// BRISEL's named data sets: a registry of names, each generated once and destroyed once. Their
// fields come with the table service.
#pragma once

#include <set>
#include <string>

#include "core/names.h"
#include "velta/abi/procs/brisel.h"

namespace velta::host {

class Host;

class DataSets {
public:
    explicit DataSets(Host& host);

    bool Present(const std::string& name) const { return names_.count(name) != 0; }

    static int GenerateFD(TableDescr* table, const char* name, int reserved);
    static int DestroyFD(TableDescr* table, const char* name);
    static int UFPresent(TableDescr* table);

private:
    Host& host_;
    std::set<std::string, CaseLess> names_;
};

}  // namespace velta::host
