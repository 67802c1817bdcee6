// The KEKV breakdown of the obligation being edited: TRubFKEK, loaded from RubFKEK with the paid
// sums, and its totals.
#pragma once

#include <cstdint>

#include "obligation_functions/exports.h"

namespace velta::brasko {

// Fills TRubFKEK with the stored lines of the obligation in the RubFin buffer, then the totals.
void LoadTRubFKEK();
// Fills TRubFKEK with the lines of the obligation being copied, owned by the copy in the RubFin
// buffer: fresh line numbers and records, nothing paid, and no line above the legal commitment's
// unpaid rest of its KEKV.
void CopyTRubFKEK();
// The number of a new line: after the last line of the breakdown, or after the largest of the
// obligations of the same organisation, date and register number when the breakdown is empty; 0
// while a line is current (an existing line keeps its number).
int16_t NextKekvLineNo();
// sRub_KEKVSmI, sRub_KEKVPaidI and sRub_KEKVRestI over the rows of TRubFKEK.
void CalcTRubFKEKTotals();
// sRub_KEKVCd and sRub_KEKVNm of the line's KEKV, the code trimmed as the loader gives it; both
// empty when the dictionary lacks the KEKV.
void ReadKekvCodeAndName();
// The legal commitment's line of the line in the buffer as Keltrin tells it; false when Keltrin
// does not know it.
bool CommitmentLineInfo(decl::keltrin::KEKVLineInfo& info);
// The first line takes the base document's sum tSmDoc when the settings ask for it, at most the
// unpaid rest of its legal commitment's line; a line already paid keeps its sum.
void TakeBaseDocumentSum();
// 1 when TRubFKEK holds a row.
int HasKekvLines();

void f_LoadTRubFKEK_();

}  // namespace velta::brasko
