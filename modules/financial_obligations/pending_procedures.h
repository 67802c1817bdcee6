// Exported procedures whose Parts come later: each answers 0 and does nothing until then.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::brasko {

void f_CreateRubFinLnk_(int32_t payment, int32_t obligation);
uint8_t f_IsBnkInGrp_(int32_t payment);
void f_UpdateRfoGrpEdit_(int32_t payment, int32_t obligation, int32_t phase);
void f_SetBnkDocLst_();

}  // namespace velta::brasko
