// The exported procedures whose analytics page and postings come later: until then they change
// nothing and answer 0.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::savrel {

TableDescr* f_GetCurUrAnlDataset_();
void f_SaveRubPrwExt_(int32_t record);

}  // namespace velta::savrel
