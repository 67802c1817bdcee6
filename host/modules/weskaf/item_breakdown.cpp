/*
 * Stands in for the item breakdown with procedures that leave a trace: a load walks the table and
 * notes one line per row, while a save and a clear just answer success.
 */
#include "item_breakdown.h"

#include <string>

#include "core/host.h"
#include "core/linker.h"
#include "tables/base_service.h"
#include "values/field_text.h"
#include "velta/abi/procs/weskaf.h"

namespace velta::host {

namespace {

// The untyped cell is read as a 32-bit integer, so the caller must pass one of that width or null.
std::string CodeText(const void* code) {
    return code == nullptr ? "null" : std::to_string(*static_cast<const int32_t*>(code));
}

int LoadItems(TableDescr* table, void* item, void* code, MeroFD* sum, MeroFD* userSum) {
    if (table == nullptr) return 1;
    BaseServiceObject& tables = Host::Current()->tables();
    // The same four pointers are read again after each successful Next, so each note shows what
    // the caller's cells hold at that row.
    for (tables.Top(table); tables.Next(table) != 0;)
        Host::Current()->transcript().Note("WESKAF item " + CodeText(item) + " code " + CodeText(code) + " " +
                                           values::FieldText(sum) + " " + values::FieldText(userSum));
    return 1;
}

int SaveItems(TableDescr*, void*, void*, MeroFD*, MeroFD*, uint16_t) { return 1; }
int ClearItems() { return 1; }

}  // namespace

void RegisterItemBreakdown(Host& host) {
    ProcedureTable& weskaf = host.linker().HostModule("WESKAF");
    weskaf.Add<decl::weskaf::f_LoadItemExp_, &LoadItems>();
    weskaf.Add<decl::weskaf::f_SaveItemExp_, &SaveItems>();
    weskaf.Add<decl::weskaf::f_ClrItemExp_, &ClearItems>();
}

}  // namespace velta::host
