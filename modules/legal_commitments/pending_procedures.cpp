#include "pending_procedures.h"

namespace velta::savrel {

TableDescr* f_GetCurUrAnlDataset_() { return nullptr; }
void f_SaveRubPrwExt_(int32_t) {}

}  // namespace velta::savrel
