// Exported procedures whose Parts come later: each answers 0 and does nothing until then.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::brasko {

int32_t f_RubFinSelDoc_(int32_t document, int32_t counterparty, uint8_t account, uint16_t minimumDate);
int32_t f_RubFinSelDocEx_();
void f_CreateRubFinLnk_(int32_t payment, int32_t obligation);
void f_Fin_StdRes_Init_(uint32_t first, uint32_t second, uint16_t flags);
uint8_t f_IsBnkInGrp_(int32_t payment);
void f_UpdateRfoGrpEdit_(int32_t payment, int32_t obligation, int32_t phase);
void f_SetBnkDocLst_();
void f_SaveFinPrwExt_();

}  // namespace velta::brasko
