/*
 * Offers the table AllTables as a base of the host module MALTORN. RegisterAllTables builds the
 * table's description once and registers a lookup that opens the base and returns the description,
 * or null when the name does not match or opening does not give 1.
 */
#include "all_tables.h"

#include <memory>

#include "core/host.h"
#include "platform/platform.h"
#include "tables/base_service.h"
#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::host {

namespace {

constexpr const char* kBaseName = "AllTables";
constexpr uint32_t kOpenOrCreate = 2;

// The base with its record buffer; one per host, opened at its first lookup.
struct AllTablesBase {
    struct Row {
        char table[TextBytes(64)];
        char module[TextBytes(64)];
    } row{};
    MeroFD fields[2] = {DataField("AllTbl_Name", row.table, kTypeText, 64, 0, "Таблица"),
                        DataField("AllTbl_Module", row.module, kTypeText, 64, 0, "Модуль")};
    // The table points to this list, the list to the fields and the fields to the row buffer, all
    // inside one object. A copy would still point into the original, so the object has to stay
    // where it was built.
    MeroFD* list[3] = {&fields[0], &fields[1], nullptr};
    static constexpr uint8_t kIndexes[] = {1, 1, Unique(1), 0};  // 1: the table's name
    TableDescr table =
        TableDefinition(kBaseName, "Таблицы модулей", kTableFile, list, "QZSRV:DAT\\ALLTABLES.DT", kIndexes);
};

}  // namespace

void RegisterAllTables(Host& host) {
    auto base = std::make_shared<AllTablesBase>();
    // The lookup holds the shared pointer, so the description it returns lives as long as the
    // lookup does.
    host.platform().modules().AddHostModule("MALTORN", [&host, base](std::string_view name) -> TableDescr* {
        if (!BaseNameMatches(kBaseName, name, false)) return nullptr;
        return host.tables().Open(&base->table, kOpenOrCreate) == 1 ? &base->table : nullptr;
    });
}

}  // namespace velta::host
