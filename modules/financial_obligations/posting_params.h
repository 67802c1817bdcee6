// The posting parameters of a financial obligation, handed to PELDOR, and the exported
// f_SaveFinPrwExt_ that saves them and has the postings editor refresh the postings.
#pragma once

#include <cstdint>

namespace velta::brasko {

void f_SaveFinPrwExt_();

}  // namespace velta::brasko
