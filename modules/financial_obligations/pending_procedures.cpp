#include "pending_procedures.h"

namespace velta::brasko {

void f_CreateRubFinLnk_(int32_t, int32_t) {}
uint8_t f_IsBnkInGrp_(int32_t) { return 0; }
void f_UpdateRfoGrpEdit_(int32_t, int32_t, int32_t) {}
void f_SetBnkDocLst_() {}

}  // namespace velta::brasko
