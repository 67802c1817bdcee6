// A module's link interface lists the module's open tables in pages, as the exit checks read them,
// and finds them by name.
#include "core/host.h"
#include "module_list.h"
#include "objects.h"
#include "platform.h"
#include "system/system_layer.h"
#include "tables/base_service.h"

namespace velta::host {

namespace {

std::vector<TableDescr*> OpenTablesOfModule(Platform& platform, const std::string& code) {
    // The system's image, which outlives the loader's record while the module shuts down.
    SystemLayer& system = platform.host().system();
    void* image = system.GetModuleHandle(code.c_str());
    const char* file = image ? system.GetModuleFileName(image) : nullptr;
    if (file == nullptr) return {};
    return platform.baseService().OpenTablesOf(file);
}

}  // namespace

// A page holds kLinkPageSize - 1 objects: position p * kLinkPageSize ends page p - 1, so a reader
// walking a page stops there instead of running into the next page.
constexpr size_t kObjectsPerPage = kLinkPageSize - 1;

// Page index k (from 1) is page number k - 1.
int ModuleLinkObject::Page(uint32_t index, uint32_t* number) {
    if (number == nullptr || index == 0) return 1;
    const size_t tables = OpenTablesOfModule(platform_, code_).size();
    if (size_t{index - 1} * kObjectsPerPage >= tables) return 1;
    *number = index - 1;
    return 0;
}

int ModuleLinkObject::Item(uint32_t position, FdHead** object) {
    const size_t page = position / kLinkPageSize;
    const size_t slot = position % kLinkPageSize;
    if (object == nullptr || slot == 0) return 1;
    const auto tables = OpenTablesOfModule(platform_, code_);
    const size_t index = page * kObjectsPerPage + slot - 1;
    if (index >= tables.size()) return 1;
    *object = tables[index];
    return 0;
}

namespace {

int FindOpenTable(Platform& platform, const std::string& code, const char* name, bool suffixed, TableDescr** out) {
    if (name == nullptr || out == nullptr) return 1;
    for (TableDescr* table : OpenTablesOfModule(platform, code))
        if (table->name != nullptr && BaseNameMatches(table->name, name, suffixed)) {
            *out = table;
            return 0;
        }
    return 1;
}

}  // namespace

TableDescr* OpenTableOfModule(Platform& platform, const std::string& code, const char* name) {
    TableDescr* table = nullptr;
    return FindOpenTable(platform, code, name, false, &table) == 0 ? table : nullptr;
}

int ModuleLinkObject::FindBase(const char* name, TableDescr** out) {
    return FindOpenTable(platform_, code_, name, false, out);
}

int ModuleLinkObject::FindBaseEx(const char* name, TableDescr** out) {
    return FindOpenTable(platform_, code_, name, true, out);
}

}  // namespace velta::host
