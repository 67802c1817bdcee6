/*
 * Describes the local cache table and the server table through field lists that point into one
 * global record, and opens the cache on demand. The server list has no XAnl_NmOrig or
 * XAnl_ShowTree, so those two cells belong to the cache alone.
 */
#include "xanl_cache_table.h"

#include <cstring>

#include "table_definition.h"
#include "velta/abi/platform.h"
#include "velta/tables.h"

namespace velta::budget::analytic_cards {

// One record serves both tables, so reading another row overwrites it; copy out what is needed
// later.
XAnlCacheRecord g_xAnlCache;

namespace {

using obligations::kInt16;
using obligations::kInt32;
using obligations::kInt64;
using obligations::StoredField;
using obligations::TextField;

XAnlCacheRecord& r = g_xAnlCache;

// The order matters: the index bytes below name fields by their place from 0, so 4 is XAnl_Cd, 5
// XAnl_RcdR and 6 XAnl_Nm. A field put in the middle would shift them.
MeroFD g_cacheFields[] = {
    StoredField("XAnl_Rcd", nullptr, &r.rcd, kInt64),
    StoredField("XAnl_CdCrd", nullptr, &r.cdCrd, kInt16),
    StoredField("XAnl_Lvl", nullptr, &r.lvl, kTypeByteNumber),
    StoredField("XAnl_Own", nullptr, &r.own, kInt64),
    TextField("XAnl_Cd", nullptr, r.cd),
    StoredField("XAnl_RcdR", nullptr, &r.rcdR, kInt32),
    TextField("XAnl_Nm", nullptr, r.nm),
    TextField("XAnl_NmOrig", nullptr, r.nmOrig),
    StoredField("XAnl_Del", nullptr, &r.del, kTypeByteNumber),
    StoredField("XAnl_ShowTree", nullptr, &r.showTree, kTypeByteNumber),
};
constexpr FieldList g_cacheList = FieldsOf(g_cacheFields);
// clang-format off
constexpr uint8_t kCacheIndexes[] = {
    6,
    kByRcd, Unique(1), 0,                           // XAnl_Rcd
    kByCode, Duplicates(2), 1, 4,                   // card, code
    kByName, Duplicates(2), 1, 6,                   // card, name
    kByLevelCode, Duplicates(3), 1, 2, 4,           // card, level, code
    kByLevelName, Duplicates(3), 1, 2, 6,           // card, level, name
    kByLevelReference, Duplicates(3), 1, 2, 5,      // card, level, reference
};
// clang-format on

MeroFD g_serverFields[] = {
    StoredField("XAnl_Rcd", nullptr, &r.rcd, kInt64),
    StoredField("XAnl_CdCrd", nullptr, &r.cdCrd, kInt16),
    StoredField("XAnl_Lvl", nullptr, &r.lvl, kTypeByteNumber),
    StoredField("XAnl_Own", nullptr, &r.own, kInt64),
    TextField("XAnl_Cd", nullptr, r.cd),
    StoredField("XAnl_RcdR", nullptr, &r.rcdR, kInt32),
    TextField("XAnl_Nm", nullptr, r.nm),
    StoredField("XAnl_Del", nullptr, &r.del, kTypeByteNumber),
};
constexpr FieldList g_serverList = FieldsOf(g_serverFields);
// Laid out like kCacheIndexes: one index, numbered 1, unique over the single field 0, XAnl_Rcd.
constexpr uint8_t kServerIndexes[] = {1, 1, Unique(1), 0};

constexpr uint32_t kCacheOpen = 2 | kOpenTemporaryTable;

}  // namespace

TableDescr g_xAnlCacheTable =
    TableDefinition("XAnlCashe", "Кеш картотеки аналитик", kTableTemporary, g_cacheList, nullptr, kCacheIndexes);
TableDescr g_xAnlTable =
    TableDefinition("XAnl", nullptr, kTableFile, g_serverList, "QZSRV:\\DAT\\XANL.DT", kServerIndexes);

// The name must match exactly, letter case included. The pointer leads into the static field list,
// so the caller does not own it.
MeroFD* XAnlCacheField(const char* name) {
    for (MeroFD& field : g_cacheFields)
        if (std::strcmp(field.name, name) == 0) return &field;
    return nullptr;
}

bool OpenXAnlCache() {
    // A table already open is left as it is, so callers may ask before each use.
    if (rt::XIsOpen(&g_xAnlCacheTable) != 0) return true;
    return rt::XOpenEx(&g_xAnlCacheTable, kCacheOpen) != 0;
}

}  // namespace velta::budget::analytic_cards
