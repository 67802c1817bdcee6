// The module table XAnlCashe, a local copy of every item row the engine has read or created, and
// the module's description of the server table XAnl. Both describe the same record cells, so a row
// read into one is seen in the other.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::budget::analytic_cards {

struct XAnlCacheRecord {
    int64_t rcd;
    int16_t cdCrd;
    uint8_t lvl;
    int64_t own;
    char cd[TextBytes(50)];
    int32_t rcdR;
    char nm[TextBytes(255)];
    char nmOrig[TextBytes(255)];
    uint8_t del;
    uint8_t showTree;
};

extern XAnlCacheRecord g_xAnlCache;
extern TableDescr g_xAnlCacheTable;
extern TableDescr g_xAnlTable;

// Indexes of XAnlCashe.
enum XAnlCacheIndex : uint32_t {
    kByRcd = 1,
    kByCode = 2,
    kByName = 3,
    kByLevelCode = 4,
    kByLevelName = 5,
    kByLevelReference = 6,
    kByPath = 16,  // defined at run time
};
inline constexpr const char* kByPathFields = "XAnl_CdCrd,XAnl_Lvl,XAnl_Own,XAnl_Cd";

// The field of XAnlCashe of that name; null when it has none.
MeroFD* XAnlCacheField(const char* name);

// Opens XAnlCashe when it is not open; false when the table service refuses.
bool OpenXAnlCache();

// Inserts into the target every item below the owner, each before its own items. The source is keyed by
// owner then item number, and shares its record cells with the target (as XAnl's rows do with
// XAnlCashe), so that the row it stands on is the one inserted. The source's place is kept.
void CopyXAnlSubtree(TableDescr* source, TableDescr* target, int64_t owner);

}  // namespace velta::budget::analytic_cards
