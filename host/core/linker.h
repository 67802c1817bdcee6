// The host's linker: module export lists and host procedure tables by module code, resolving
// the lazy imports of modules.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "names.h"
#include "procedure_table.h"
#include "velta/abi/records.h"

namespace velta::host {

class Host;

class Linker {
public:
    explicit Linker(Host& host);

    // The table modules find as environment variable 3.
    ModuleLinker* Table() { return &table_; }

    int Register(const ModuleExports* exports);
    int Resolve(ImportRecord* record);
    int Unregister(const char* code);
    void NoteSwallowed(const ImportRecord& record, const char* what);

    // A host module's procedures; created on first use.
    ProcedureTable& HostModule(const std::string& code) { return hostModules_.try_emplace(code, code).first->second; }
    bool HasHostModule(const std::string& code) const { return hostModules_.contains(code); }
    // A procedure's address and declared signature (null when unknown): a host module's override
    // first, then a registered module's export list, then the host module's procedures.
    Procedure FindProcedure(const std::string& module, const std::string& procedure) const;
    void* Find(const std::string& module, const std::string& procedure) const;
    // The export names a module registered, in its list order.
    std::vector<std::string> Exports(const std::string& module) const;

private:
    const ExportEntry* FindExport(const std::string& module, const std::string& procedure) const;

    Host& host_;
    ModuleLinker table_;
    std::map<std::string, const ExportEntry*, CaseLess> modules_;
    std::map<std::string, ProcedureTable, CaseLess> hostModules_;
};

}  // namespace velta::host
