// Exported procedures whose Parts come later: each answers 0 and does nothing until then.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::brasko {

void f_CreateRubFinLnk_(int32_t payment, int32_t obligation);

}  // namespace velta::brasko
