// The posting parameters of a financial obligation, handed to PELDOR, and the exported
// f_SaveFinPrwExt_ that saves them and has the postings editor refresh the postings.
#pragma once

#include <cstdint>

namespace velta::brasko {

// Hands PELDOR the posting-parameter record of the obligation in the record buffer, its sum the
// total of the obligation's stored KEKV lines.
void SaveRfoPostingParams(int16_t firstKind, int32_t firstValue, int16_t secondKind, int32_t secondValue);
void f_SaveFinPrwExt_();

}  // namespace velta::brasko
