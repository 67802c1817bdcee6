// The KEKV lines of a legal commitment: the walk (on RubKEKV, or on the open editor's tmKEKV for
// commitment 0), a line's sum, code, number and registration.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::keltrin {

MeroFD* f_Ub_GetFirstKEKV_(int32_t commitment, uint8_t mode);
MeroFD* f_Ub_GetNextKEKV_(uint8_t mode);
MeroFD* f_Ub_GetKEKVSm_(int32_t commitment, MeroFD* key);
const char* f_Ub_GetKEKVCd_(int32_t line);
uint16_t f_Ub_GetKEKVNpp_(int32_t line);
MeroFD* f_UB_GetRegInfo_(int32_t line, uint8_t mode);

}  // namespace velta::keltrin
