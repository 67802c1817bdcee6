// The KEKV combo's set: the KEKV lines of a legal commitment that are not withdrawn, with the sums
// the commitment's other obligations took of each and the rest, open only within one call (and
// while the selection form runs on it).
#pragma once

#include <cstdint>

#include "obligation_functions/exports.h"
#include "velta/abi/utf8.h"

namespace velta::keltrin {

// The set's row as the navigation reads it.
struct KekvComboRow {
    int32_t rcd;  // RubKEK_Rcd
    int32_t recRcd;
    int32_t kekRcd;
    int16_t kekNpp;
    int16_t year;
    int32_t dRcd;
    int16_t rcdOu;
    int16_t otz;
    int64_t paid;  // KEKV_Paid
    int64_t sum;   // RubKEK_KEKSm
    int64_t owP;
    char regNum[TextBytes(15)];
    uint16_t regDat;
    char code[TextBytes(50)];  // sRub_CmbKEKCd, without leading blanks
    char name[TextBytes(50)];  // sRub_CmbKEKNm
    int64_t rest;              // sRub_CmbKEKSm
};
extern KekvComboRow g_comboRow;

// Runs the set for the commitment (0: every commitment's), the obligation whose own lines do not
// count as taken, and the line (0: every line), passing over the KEKVs the filter refuses; false
// when it did not execute.
bool OpenKEKVComboSet(int32_t commitment, int32_t obligation, int32_t line, decl::keltrin::KekvComboFilter filter);
// Closes the set and forgets its filter.
void CloseKEKVComboSet();
// The open set; null when none is open.
TableDescr* KEKVComboSet();
// True when the filter offers the KEKV of the row the set stands on.
bool OffersCurrentKekv();
// The set's field of that name.
MeroFD* KEKVComboField(const char* name);

int f_RubKEKVGetInfo_(int32_t line, decl::keltrin::KEKVLineInfo* info);
int f_RubKEKVGetSize_(int32_t commitment);

}  // namespace velta::keltrin
