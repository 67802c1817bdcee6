// The KEKV breakdown of the obligation being edited: TRubFKEK, loaded from RubFKEK with the paid
// sums, and its totals.
#pragma once

namespace velta::brasko {

// Fills TRubFKEK with the stored lines of the obligation in the RubFin buffer, then the totals.
void LoadTRubFKEK();
// sRub_KEKVSmI, sRub_KEKVPaidI and sRub_KEKVRestI over the rows of TRubFKEK.
void CalcTRubFKEKTotals();
// sRub_KEKVCd and sRub_KEKVNm of the line's KEKV, the code trimmed as the loader gives it; both
// empty when the dictionary lacks the KEKV.
void ReadKekvCodeAndName();
// 1 when TRubFKEK holds a row.
int HasKekvLines();

void f_LoadTRubFKEK_();

}  // namespace velta::brasko
