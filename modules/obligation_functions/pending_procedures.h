// The exported procedures whose behaviour comes later (the KEKV combo and selection form, adding
// KEKV lines): until then each answers as an unresolved procedure does, 0 or nothing.
#pragma once

#include <cstdint>

#include "obligation_functions/exports.h"

namespace velta::keltrin {

namespace k = decl::keltrin;

uint8_t f_UB_AddKEKV_(int32_t, MeroFD*, uint8_t, MeroFD*, MeroFD*);
uint8_t f_FB_AddKEKV_(int32_t, MeroFD*, int32_t, MeroFD*, MeroFD*);
int f_RubKEKVGetInfo_(int32_t, k::KEKVLineInfo*);
int f_RubKEKVGetSize_(int32_t);
int f_RubKEKVDiction_(int32_t*, int32_t, int32_t, char*, char*, k::KekvComboFilter);
int b_RubKEKVProc_(int, uint32_t, uint32_t, k::KekvComboData*);

}  // namespace velta::keltrin
