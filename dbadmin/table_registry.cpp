/*
 * Reads the three registry tables into the map behind Tables() and lists the firms that have a DSN
 * file. The table descriptions are bound to global records, so a key search works through them:
 * the key field is set, the search made, and the values taken from the record. ReadTableRegistry
 * walks RstDbId, looks up the matching RstDb and RstDbUse rows and lets InheritMasks finish the
 * entries while the tables are still open. The map stays filled until FreeTableDescrs empties it.
 * Records and map are shared without a lock, and the QZSRV alias must be set before a table is
 * opened.
 */
#include "table_registry.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "long_operation.h"
#include "paths.h"
#include "platform_binding.h"
#include "platform_tables.h"
#include "progress_dialogs.h"
#include "velta/module.h"

namespace velta::penrook {

namespace {

// The registry's and Firm's open mode.
constexpr uint32_t kRegistryOpen = 0x42;
// The registry types this reader treats apart; the remaining ones enter the map with a zero mask
// of their own.
constexpr uint8_t kWholeFirmsKind = 2;
constexpr uint8_t kFiveKind = 5;
constexpr uint8_t kSharedKind = 1;
constexpr uint8_t kUnknownKind = 4;
constexpr uint8_t kSkippedKind = 6;
constexpr uint8_t kOtherSkippedKind = 9;

RegistryRecord g_rstDb;
RegistryIdRecord g_rstDbId;
RegistryUseRecord g_rstDbUse;
int32_t g_firmRcd = 0;

// Each entry ties a column to the address of a record member, so a read overwrites the record in
// place. The type and length given must fit the member they point at.
MeroFD g_rstDbFields[] = {
    DataField("RstDb_Rcd", &g_rstDb.rcd, kTypeInt16),
    DataField("RstDb_CdBpr", &g_rstDb.cdBpr, kTypeByteNumber),
    DataField("RstDb_Type", &g_rstDb.type, kTypeByteNumber),
    DataField("RstDb_Parent", &g_rstDb.parent, kTypeInt32),
    DataField("RstDb_Mode", &g_rstDb.mode, kTypeByteNumber),
    DataField("RstDb_Nstable", &g_rstDb.nsTable, kTypeByteNumber),
    DataField("RstDb_Nm", g_rstDb.name, kTypeText, 50),
    DataField("RstDb_CdSpr", &g_rstDb.cdSpr, kTypeInt32),
    DataField("RstDb_Ind", &g_rstDb.ind, kTypeByteNumber),
    DataField("RstDb_RespFIO", g_rstDb.respFio, kTypeText, 50),
    DataField("RstDb_LawCd", &g_rstDb.lawCd, kTypeByteNumber),
    DataField("RstDb_Flg", &g_rstDb.flg, kTypeInt32),
};
MeroFD g_rstDbIdFields[] = {
    DataField("RstDbId_IdRcd", &g_rstDbId.idRcd, kTypeInt32),
    DataField("RstDbId_Rst", &g_rstDbId.rst, kTypeInt16),
    DataField("RstDbId_Id", g_rstDbId.id, kTypeText, 14),
    DataField("RstDbId_Pic", g_rstDbId.pic, kTypeText, 16),
    DataField("RstDbId_StartRcd", &g_rstDbId.startRcd, kTypeInt32),
    DataField("RstDbId_Param1", &g_rstDbId.param1, kTypeInt32),
    DataField("RstDbId_Where", g_rstDbId.where, kTypeText, 512),
    DataField("RstDbId_Request", g_rstDbId.request, kTypeText, 32),
};
// RstDbUse's key is RstDb's own field.
MeroFD g_rstDbUseFields[] = {
    DataField("RstDbUse_Mode", g_rstDbUse.mode, kTypeBytes, kUsageBytes),
    DataField("RstDbUse_Copy", g_rstDbUse.copy, kTypeBytes, kUsageBytes),
};
MeroFD g_firmFields[] = {DataField("Firm_Rcd", &g_firmRcd, kTypeInt32)};

// Objects of one source file are initialised in the order written: the table definitions below use
// these lists, so the lists must stay above them.
const auto g_rstDbList = FieldsOf(g_rstDbFields);
const auto g_rstDbIdList = FieldsOf(g_rstDbIdFields);
const auto g_rstDbUseList = FieldsOf(g_rstDbFields[0], g_rstDbUseFields[0], g_rstDbUseFields[1]);
const auto g_firmList = FieldsOf(g_firmFields);

// One index each: RstDb and RstDbUse by RstDb_Rcd, RstDbId by RstDbId_Rst (duplicates) and by
// RstDbId_Id, Firm by Firm_Rcd.
constexpr uint8_t kByFirstField[] = {1, 1, 1, 0};
constexpr uint8_t kRstDbIdIndexes[] = {2, 1, 1 | kIndexDuplicates, 1, 2, 1, 2};

TableDescr g_rstDbTable =
    TableDefinition("RstDb", "Реестр баз данных", kTableFile, g_rstDbList, "QZSRV:DAT\\RSTDB.DT", kByFirstField);
TableDescr g_rstDbIdTable = TableDefinition("RstDbId", "Физические базы реестра", kTableFile, g_rstDbIdList,
                                            "QZSRV:DAT\\RSTDBID.DT", kRstDbIdIndexes);
TableDescr g_rstDbUseTable = TableDefinition("RstDbUse", "Использование БД предприятиями", kTableFile, g_rstDbUseList,
                                             "QZSRV:DAT\\RSTDBUSE.DT", kByFirstField);
TableDescr g_firmTable =
    TableDefinition("Firm", "Картотека предприятий", kTableFile, g_firmList, "QZSRV:\\DAT\\FIRM.DT", kByFirstField);

TableMap g_tables;

// A fixed-size field filled to its end has no terminator, so the length is bounded by the field's
// size.
std::string TextOf(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

UsageMask Filled(uint8_t value) {
    UsageMask mask;
    mask.fill(value);
    return mask;
}

// The mask a registry entry has before its parent's is inherited.
UsageMask OwnMask(uint8_t type, int32_t parent) {
    // Types 2 and 5 count as used by all firms. Types 1 and 4 without a parent take their usage
    // row, and every other entry starts with zeros, which InheritMasks may replace.
    if (type == kWholeFirmsKind || type == kFiveKind) return Filled(0xFF);
    if ((type != kSharedKind && type != kUnknownKind) || parent != 0) return UsageMask{};
    // RstDbUse shares its key field with RstDb, so this finds the row of the entry whose number
    // the caller has just put in g_rstDb.rcd. A missing row counts as use by all firms.
    if (rt::g_meroBaseService->FastGetKey(RstDbUse()) == 0) return Filled(0xFF);
    UsageMask mask{};
    std::memcpy(mask.data(), g_rstDbUse.mode, kUsageBytes);
    return mask;
}

// Whether the catalogue's file exists, its folders found without case ("Dos" as well as "DOS").
bool CatalogueFileExists(const char* path) {
    std::array<char, kLongestPath> real{};
    // With an error object the file test answers false on a failure instead of throwing.
    std::error_code error;
    return g_meroAliasService->RealPath(real.data(), real.size(), path) != 0 &&
           std::filesystem::is_regular_file(ResolvePath(real.data()), error);
}

// Each entry with a parent takes the mask of the parent's first physical table.
void InheritMasks() {
    for (auto& [identifier, info] : g_tables) {
        if (info.parent == 0) continue;
        // The parent is a registry number while the map is keyed by identifier, so the RstDbId row
        // found by that number supplies the map key. When the row or its map entry is missing, as
        // for a parent of a skipped type, the entry keeps its own mask.
        g_rstDbId.rst = static_cast<int16_t>(info.parent);
        if (rt::g_meroBaseService->GetKey(RstDbId()) == 0) continue;
        auto parent = g_tables.find(TextOf(g_rstDbId.id, sizeof g_rstDbId.id));
        if (parent != g_tables.end()) info.mask = parent->second.mask;
    }
}

}  // namespace

RegistryRecord& RstDbRecord() { return g_rstDb; }
RegistryIdRecord& RstDbIdRecord() { return g_rstDbId; }
RegistryUseRecord& RstDbUseRecord() { return g_rstDbUse; }
int32_t& FirmRcd() { return g_firmRcd; }
TableDescr* RstDb() { return &g_rstDbTable; }
TableDescr* RstDbId() { return &g_rstDbIdTable; }
TableDescr* RstDbUse() { return &g_rstDbUseTable; }
TableDescr* Firm() { return &g_firmTable; }
TableMap& Tables() { return g_tables; }

int ReadTableRegistry() {
    ShowProgressText(kOperationLabel, Localised("Чтение реестра таблиц", "Читання реєстру таблиць"));
    ShowProgressText(kTableLabel, "");
    MoveProgressBar(kTableUpdateBar, 0);
    IMeroBaseService& service = *rt::g_meroBaseService;
    TableDescr* const registry[] = {RstDb(), RstDbId(), RstDbUse()};
    // OpenEx answers non-zero on success. When one fails, it is closed together with those opened
    // before it, and -1 leaves the map as it was.
    for (size_t opened = 0; opened < std::size(registry); ++opened) {
        if (service.OpenEx(registry[opened], kRegistryOpen) != 0) continue;
        for (size_t closed = 0; closed <= opened; ++closed) service.Close(registry[closed]);
        return -1;
    }
    StartProgressBar(kTableUpdateBar, static_cast<int>(service.Count(RstDbId(), 1)));
    // Selected ahead of the key searches, which name no index of their own.
    for (TableDescr* table : registry) service.SelectIndex(table, 1);
    int position = 0;
    // Top stands before the first record, which the first Next reads.
    service.Top(RstDbId());
    while (service.Next(RstDbId()) != 0) {
        MoveProgressBar(kTableUpdateBar, ++position);
        // Carries the row's registry number into the key field that the RstDb and RstDbUse
        // searches both use; without it they would find the previous row's entry.
        g_rstDb.rcd = g_rstDbId.rst;
        if (service.FastGetKey(RstDb()) == 0) continue;
        const uint8_t type = g_rstDb.type;
        // Four characters are compared, case included, so every name that begins with (OLD is left
        // out.
        if (type == kSkippedKind || type == kOtherSkippedKind || std::strncmp(g_rstDb.name, "(OLD", 4) == 0) continue;
        TableInfo info;
        info.mask = OwnMask(type, g_rstDb.parent);
        info.parent = g_rstDb.parent;
        info.pic = TextOf(g_rstDbId.pic, sizeof g_rstDbId.pic);
        info.type = type;
        // Several rows of one registry number give separate entries, while a repeated identifier
        // replaces the earlier entry.
        g_tables[TextOf(g_rstDbId.id, sizeof g_rstDbId.id)] = std::move(info);
    }
    // Only now, since a parent's row may come after its child's, and before the closing loop,
    // since it searches RstDbId.
    InheritMasks();
    for (TableDescr* table : registry) service.Close(table);
    return 0;
}

void FreeTableDescrs() {
    // The map holds plain pointers, so the descriptions are freed before the entries go; pointers
    // taken from Tables() earlier are dead afterwards.
    for (auto& [identifier, info] : g_tables)
        if (info.base != nullptr) DmFreeBase(info.base);
    g_tables.clear();
}

std::set<unsigned> FirmsWithDsnFile() {
    std::set<unsigned> firms;
    IMeroBaseService& service = *rt::g_meroBaseService;
    // Without the Firm table the set is empty, and a conversion then covers the general data
    // alone.
    if (service.Open(Firm(), kRegistryOpen) == 0) return firms;
    service.Top(Firm());
    while (service.Next(Firm()) != 0) {
        std::array<char, 32> dsn{};
        // The number is padded to three digits and may grow beyond them: 7 gives firm_007.dsn,
        // 1234 gives firm_1234.dsn.
        std::snprintf(dsn.data(), dsn.size(), "QZSRV:DOS\\firm_%03u.dsn", static_cast<unsigned>(g_firmRcd));
        // Zero is left out because ConvertTable takes firm 0 as the general data, and a negative
        // number would become a huge unsigned one.
        if (g_firmRcd > 0 && CatalogueFileExists(dsn.data())) firms.insert(static_cast<unsigned>(g_firmRcd));
    }
    service.Close(Firm());
    return firms;
}

}  // namespace velta::penrook
