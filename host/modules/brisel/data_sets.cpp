/*
 * Keeps a registry of data set names and answers BRISEL's generate, destroy and presence
 * procedures from it. The linked functions are static and reach the registry through the current
 * host. A name must be generated before it is destroyed; a call out of that order is noted and
 * answers 0.
 */
#include "data_sets.h"

#include "core/host.h"
#include "core/linker.h"

namespace velta::host {

namespace {

namespace brisel = decl::brisel;

DataSets& Current() { return Host::Current()->dataSets(); }

// The data set's name: the given one, else the table's.
std::string NameOf(TableDescr* table, const char* name) {
    // Only a null name falls back to the table; an empty one is returned as it is.
    if (name != nullptr) return name;
    return table != nullptr && table->name != nullptr ? table->name : "";
}

}  // namespace

DataSets::DataSets(Host& host) : host_(host) {
    ProcedureTable& brisel = host.linker().HostModule("BRISEL");
    brisel.Add<brisel::s_UF_GenerateFD_, &DataSets::GenerateFD>();
    brisel.Add<brisel::s_UF_DestroyFD_, &DataSets::DestroyFD>();
    brisel.Add<brisel::s_UF_Present_, &DataSets::UFPresent>();
}

int DataSets::GenerateFD(TableDescr* table, const char* name, int) {
    const std::string key = NameOf(table, name);
    if (key.empty()) return 0;
    // The insertion itself tells whether the name was already there, so no separate lookup is
    // needed.
    if (!Current().names_.insert(key).second) {
        Current().host_.transcript().Note("data set " + key + " generated twice");
        return 0;
    }
    return 1;
}

int DataSets::DestroyFD(TableDescr* table, const char* name) {
    const std::string key = NameOf(table, name);
    if (Current().names_.erase(key) != 0) return 1;
    Current().host_.transcript().Note("data set " + key + " destroyed but not generated");
    return 0;
}

// Only the table's own name is looked up, so a set generated under another name is not found here.
int DataSets::UFPresent(TableDescr* table) { return Current().Present(NameOf(table, nullptr)) ? 1 : 0; }

}  // namespace velta::host
