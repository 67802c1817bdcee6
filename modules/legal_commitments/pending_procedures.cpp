#include "pending_procedures.h"

namespace velta::savrel {

int32_t f_FinUob_InsDoc_(void*, void*, MeroFD*, MeroFD*) { return 0; }
int32_t f_FinUob_EditDoc_(int32_t, void*, void*, MeroFD*, MeroFD*) { return 0; }
TableDescr* f_GetCurUrAnlDataset_() { return nullptr; }
void f_SaveRubPrwExt_(int32_t) {}
int32_t f_FinUob_CopyDoc_(int32_t, void*, void*, MeroFD*, MeroFD*, uint8_t) { return 0; }

}  // namespace velta::savrel
