// The exported procedure whose postings come later: until then it changes nothing.
#pragma once

#include <cstdint>

namespace velta::savrel {

void f_SaveRubPrwExt_(int32_t record);

}  // namespace velta::savrel
