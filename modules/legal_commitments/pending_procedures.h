// The exported procedure whose analytics page comes later: until then it answers null.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::savrel {

TableDescr* f_GetCurUrAnlDataset_();

}  // namespace velta::savrel
