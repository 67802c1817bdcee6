// The exported procedures whose editor, analytics page and postings come later: until then they
// change nothing and answer 0.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::savrel {

int32_t f_FinUob_InsDoc_(void* state, void* grid, MeroFD* key, MeroFD* secondKey);
int32_t f_FinUob_EditDoc_(int32_t record, void* state, void* grid, MeroFD* key, MeroFD* secondKey);
TableDescr* f_GetCurUrAnlDataset_();
void f_SaveRubPrwExt_(int32_t record);
int32_t f_FinUob_CopyDoc_(int32_t record, void* state, void* grid, MeroFD* key, MeroFD* secondKey, uint8_t newDay);

}  // namespace velta::savrel
