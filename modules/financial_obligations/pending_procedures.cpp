#include "pending_procedures.h"

namespace velta::brasko {

int32_t f_RubFinSelDoc_(int32_t, int32_t, uint8_t, uint16_t) { return 0; }
int32_t f_RubFinSelDocEx_() { return 0; }
void f_CreateRubFinLnk_(int32_t, int32_t) {}
void f_Fin_StdRes_Init_(uint32_t, uint32_t, uint16_t) {}
uint8_t f_IsBnkInGrp_(int32_t) { return 0; }
void f_UpdateRfoGrpEdit_(int32_t, int32_t, int32_t) {}
void f_SetBnkDocLst_() {}
void f_SaveFinPrwExt_() {}

}  // namespace velta::brasko
