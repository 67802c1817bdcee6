#include "grid_record_sets.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/host.h"
#include "core/linker.h"
#include "core/procedure_table.h"
#include "kavune/window_library.h"

namespace velta::host {

namespace {

namespace k = decl::kavune;

GridRecordSets& Sets() { return Host::Current()->windowLibrary().grids(); }

}  // namespace

GridRecordSets::GridRecordSets(ProcedureTable& kavune) {
    kavune.Add<k::s_DSR_Create_, &GridRecordSets::Create>();
    kavune.Add<k::s_DSR_AddFld_, &GridRecordSets::AddField>();
    kavune.Add<k::s_DSR_FindFldId_, &GridRecordSets::FindField>();
    kavune.Add<k::s_DSR_Destroy_, &GridRecordSets::Destroy>();
}

std::vector<k::DsrFieldRecord>* GridRecordSets::Columns(void* recordSet) {
    if (recordSet == nullptr) return nullptr;
    auto& sets = Sets().sets_;
    const auto found = sets.find(static_cast<k::DsrGridRecord*>(recordSet)->number);
    return found != sets.end() ? &found->second : nullptr;
}

uint8_t GridRecordSets::Create(void* recordSet, uint16_t, int32_t, int32_t, int32_t, int32_t, uint8_t, int32_t,
                               const char*) {
    if (recordSet == nullptr) return 0;
    GridRecordSets& grids = Sets();
    auto* record = static_cast<k::DsrGridRecord*>(recordSet);
    *record = {};
    record->number = grids.nextNumber_++;
    grids.sets_[record->number];
    return 1;
}

uint8_t GridRecordSets::AddField(void* recordSet, void* fieldRecord) {
    std::vector<k::DsrFieldRecord>* columns = Columns(recordSet);
    if (columns == nullptr || fieldRecord == nullptr) return 0;
    const auto& field = *static_cast<const k::DsrFieldRecord*>(fieldRecord);
    columns->push_back(field);
    char id[16];
    std::snprintf(id, sizeof id, "0x%X", field.column);
    Host::Current()->transcript().Note(std::string("grid column ") + id + " " + field.caption);
    return 1;
}

void* GridRecordSets::FindField(void* recordSet, uint32_t column) {
    std::vector<k::DsrFieldRecord>* columns = Columns(recordSet);
    if (columns == nullptr) return nullptr;
    for (k::DsrFieldRecord& field : *columns)
        if (field.column == column) return &field;
    return nullptr;
}

int GridRecordSets::Destroy(void* recordSet) {
    if (Columns(recordSet) == nullptr) return 0;
    Sets().sets_.erase(static_cast<k::DsrGridRecord*>(recordSet)->number);
    *static_cast<k::DsrGridRecord*>(recordSet) = {};
    return 1;
}

}  // namespace velta::host
