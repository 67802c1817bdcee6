/*
 * Finds procedures by module and name in two sources: export lists that modules register, and
 * tables that host services fill. Modules call in through a table of plain functions, which
 * forward to the current host's linker. Resolve writes the address into the caller's import record
 * and tells the loader who depends on whom. Export lists are kept by pointer, so a list must stay
 * in memory until its module is unregistered.
 */
#include "linker.h"

#include <cstring>

#include "host.h"
#include "loader.h"

namespace velta::host {

namespace {

Linker& Current() { return Host::Current()->linker(); }

int RegisterEntry(const ModuleExports* exports) { return Current().Register(exports); }
int ResolveEntry(ImportRecord* record) { return Current().Resolve(record); }
int UnregisterEntry(const char* code) { return Current().Unregister(code); }
void NoteSwallowedEntry(const ImportRecord* record, const char* what) { Current().NoteSwallowed(*record, what); }

std::string Qualified(const ImportRecord& record) {
    return std::string(record.module ? record.module : "?") + "." + (record.procedure ? record.procedure : "?");
}

}  // namespace

Linker::Linker(Host& host) : host_(host) {
    table_.registerModule = RegisterEntry;
    table_.resolve = ResolveEntry;
    table_.unregisterModule = UnregisterEntry;
    table_.noteSwallowed = NoteSwallowedEntry;
}

int Linker::Register(const ModuleExports* exports) {
    if (exports == nullptr || exports->registrationName == nullptr) return 0;
    // Registering a name again replaces its earlier list; addresses already resolved from the old
    // one are not revisited.
    modules_[exports->registrationName] = exports->list;
    host_.transcript().Call(std::string("linker.register ") + exports->registrationName);
    return 1;
}

int Linker::Unregister(const char* code) {
    if (code == nullptr) return 0;
    host_.transcript().Call(std::string("linker.unregister ") + code);
    return modules_.erase(code) ? 1 : 0;
}

const ExportEntry* Linker::FindExport(const std::string& module, const std::string& procedure) const {
    if (auto it = modules_.find(module); it != modules_.end()) {
        // The list ends at an entry with neither name nor procedure; one with a procedure but no
        // name is passed over. Module codes match without regard to case, procedure names exactly.
        for (const ExportEntry* entry = it->second; entry && (entry->name || entry->procedure); ++entry)
            if (entry->name && procedure == entry->name) return entry;
    }
    return nullptr;
}

Procedure Linker::FindProcedure(const std::string& module, const std::string& procedure) const {
    const auto host = hostModules_.find(module);
    if (host != hostModules_.end())
        if (const Procedure standIn = host->second.FindOverride(procedure); standIn.address != nullptr) return standIn;
    // A matching name ends the search even if its procedure is null, so the host table is then not
    // tried.
    if (const ExportEntry* entry = FindExport(module, procedure)) return {entry->procedure, entry->signature};
    if (host != hostModules_.end()) return host->second.Find(procedure);
    return {};
}

void* Linker::Find(const std::string& module, const std::string& procedure) const {
    return FindProcedure(module, procedure).address;
}

std::vector<std::string> Linker::Exports(const std::string& module) const {
    std::vector<std::string> names;
    if (auto it = modules_.find(module); it != modules_.end())
        for (const ExportEntry* entry = it->second; entry && (entry->name || entry->procedure); ++entry)
            names.emplace_back(entry->name ? entry->name : "");
    return names;
}

int Linker::Resolve(ImportRecord* record) {
    if (record == nullptr || record->module == nullptr || record->procedure == nullptr) return 0;
    record->entry = Find(record->module, record->procedure);
    const ExportEntry* exported = FindExport(record->module, record->procedure);
    // The caller keeps the address for the rest of its life, so the callee stays loaded as long.
    if (exported != nullptr && exported->procedure == record->entry && record->owner != nullptr &&
        *record->owner != nullptr)
        host_.loader().AddImporter(record->module, *record->owner);
    host_.transcript().Call("linker.resolve " + Qualified(*record) + (record->entry ? "" : " -> unresolved"));
    return record->entry != nullptr ? 1 : 0;
}

void Linker::NoteSwallowed(const ImportRecord& record, const char* what) {
    host_.transcript().Call("linker.swallowed " + Qualified(record) + ": " + (what ? what : ""));
}

}  // namespace velta::host
