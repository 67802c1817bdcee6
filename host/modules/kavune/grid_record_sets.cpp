/*
 * Keeps the columns that modules add to grid record sets and passes each added column on to the
 * window system. What ties a module's record to its data is the number in it, looked up in maps
 * that belong to the current host. Create gives out that number, so it has to come before
 * AddField, FindField and Destroy.
 */
#include "grid_record_sets.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/host.h"
#include "core/procedure_table.h"
#include "velta/abi/grid_records.h"
#include "velta/abi/procs/kavune.h"
#include "windows/window_system.h"

namespace velta::host {

namespace {

namespace kavune = decl::kavune;

struct GridSets {
    std::map<uint32_t, std::vector<kavune::DsrFieldRecord>> columns;  // by the record's number
    std::map<uint32_t, uint32_t> gridControls;                        // the grid each record set shows in
    // Rises with each Create and is not handed back by Destroy: after sets 1 and 2 are destroyed,
    // the next one is still 3.
    uint32_t nextNumber = 1;
};

GridSets& Sets() {
    static std::map<const Host*, GridSets> byHost;
    return byHost[Host::Current()];
}

// Null when there is no record or its number has no set under the current host; the callers turn
// that into their own 0 or null answer.
std::vector<kavune::DsrFieldRecord>* ColumnsOf(void* recordSet) {
    if (recordSet == nullptr) return nullptr;
    GridSets& sets = Sets();
    const auto found = sets.columns.find(static_cast<kavune::DsrGridRecord*>(recordSet)->number);
    return found != sets.columns.end() ? &found->second : nullptr;
}

// The fifth argument names the grid control the columns show in.
uint8_t Create(void* recordSet, uint16_t, int32_t, int32_t, int32_t gridControl, int32_t, uint8_t, int32_t,
               const char*) {
    if (recordSet == nullptr) return 0;
    GridSets& sets = Sets();
    auto* record = static_cast<kavune::DsrGridRecord*>(recordSet);
    *record = {};
    record->number = sets.nextNumber++;
    // The bare index makes an empty column list, which lets ColumnsOf recognise the set before its
    // first field is added.
    sets.columns[record->number];
    sets.gridControls[record->number] = static_cast<uint32_t>(gridControl);
    return 1;
}

uint8_t AddField(void* recordSet, void* fieldRecord) {
    std::vector<kavune::DsrFieldRecord>* columns = ColumnsOf(recordSet);
    if (columns == nullptr || fieldRecord == nullptr) return 0;
    const auto& field = *static_cast<const kavune::DsrFieldRecord*>(fieldRecord);
    columns->push_back(field);
    char id[16];
    std::snprintf(id, sizeof id, "0x%X", field.column);
    Host& host = *Host::Current();
    host.transcript().Note(std::string("grid column ") + id + " " + field.caption);
    // A running form that has the grid shows the column too.
    host.windows().AddGridColumn(Sets().gridControls[static_cast<kavune::DsrGridRecord*>(recordSet)->number],
                                 field.column, field.caption, field.field);
    return 1;
}

// The answer points into the set's own copy, not at the record the module passed to AddField. It
// holds until the next AddField on the set, which may move the vector's elements, or until
// Destroy. Of two columns with the same id, the one added first is found.
void* FindField(void* recordSet, uint32_t column) {
    std::vector<kavune::DsrFieldRecord>* columns = ColumnsOf(recordSet);
    if (columns == nullptr) return nullptr;
    for (kavune::DsrFieldRecord& field : *columns)
        if (field.column == column) return &field;
    return nullptr;
}

int Destroy(void* recordSet) {
    if (ColumnsOf(recordSet) == nullptr) return 0;
    // Both entries go before the record is cleared, because the number that finds them is read
    // from it.
    Sets().columns.erase(static_cast<kavune::DsrGridRecord*>(recordSet)->number);
    Sets().gridControls.erase(static_cast<kavune::DsrGridRecord*>(recordSet)->number);
    *static_cast<kavune::DsrGridRecord*>(recordSet) = {};
    return 1;
}

// A cell style takes no effect here: the call itself is the record.
int SetStyle(void*, uint32_t, int) { return 1; }

}  // namespace

void RegisterGridRecordSets(ProcedureTable& kavune) {
    kavune.Add<kavune::s_DSR_Create_, &Create>();
    kavune.Add<kavune::s_DSR_AddFld_, &AddField>();
    kavune.Add<kavune::s_DSR_FindFldId_, &FindField>();
    kavune.Add<kavune::s_DSR_Destroy_, &Destroy>();
    kavune.Add<kavune::s_SetStyle_, &SetStyle>();
}

}  // namespace velta::host
