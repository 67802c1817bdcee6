// The data manager's table descriptors: named work bases over a shape's fields, and tables of a kind
// over fields and a file. Freeing one closes it through the table service first.
#include <algorithm>

#include "core/host.h"
#include "objects.h"
#include "tables/base_service.h"

namespace velta::host {

// A table the module did not free goes with its manager, closed first.
void DataManagerObject::CloseTables() {
    if (Host* host = Host::Current(); host != nullptr)
        for (const auto& table : tables_) host->tables().Close(&table->descriptor);
}

int DataManagerObject::FindFD(TableDescr* shape, const char* name, TableDescr** out) {
    if (out == nullptr) return 1;
    *out = nullptr;
    if (shape == nullptr || shape->fields == nullptr || name == nullptr || *name == '\0') return 1;
    auto found = std::find_if(tables_.begin(), tables_.end(),
                              [name](const auto& table) { return table->named && table->name == name; });
    if (found == tables_.end()) {
        if (CreateTable(kTableTemporary, name, shape->fields, nullptr, out) != 0) return 1;
        tables_.back()->named = true;
        return 0;
    }
    *out = &(*found)->descriptor;
    return 0;
}

int DataManagerObject::CreateTable(uint8_t kind, const char* name, MeroFD* const* fields, const char* file,
                                   TableDescr** out) {
    if (out == nullptr) return 1;
    *out = nullptr;
    if (name == nullptr || *name == '\0' || fields == nullptr) return 1;
    auto table = std::make_unique<Table>();
    table->name = name;
    table->file = file != nullptr ? file : "";
    TableDescr& descriptor = table->descriptor;
    descriptor.name = table->name.c_str();
    descriptor.kind = kFdTable;
    descriptor.tableKind = kind;
    descriptor.fields = fields;
    descriptor.file = table->file.empty() ? nullptr : table->file.c_str();
    *out = &descriptor;
    tables_.push_back(std::move(table));
    return 0;
}

int DataManagerObject::FreeTable(void* object) {
    auto found = std::find_if(tables_.begin(), tables_.end(),
                              [object](const auto& table) { return &table->descriptor == object; });
    if (found == tables_.end()) return 1;
    Host::Current()->tables().Close(&(*found)->descriptor);
    for (MeroFD* field : (*found)->ownFields)
        if (field != nullptr) FreeBase(field);
    tables_.erase(found);
    return 0;
}

}  // namespace velta::host
