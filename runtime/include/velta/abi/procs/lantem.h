// Procedures of the host's organisation module LANTEM.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::lantem {

// Fills the fields of the null-terminated list (by name) with the organisation's parameters;
// non-zero when the organisation exists.
VELTA_PROCEDURE(LANTEM, f_ReadOu_,
                uint8_t(int16_t* organisation, MeroFD* name, int32_t reserved2, MeroFD* const* fields,
                        int32_t reserved4, int32_t reserved5, int32_t mode, int32_t reserved7, int32_t reserved8,
                        int32_t reserved9));

// The actions refused to the user on the accounting object, as a bit mask (bit 1: creating a
// document, bit 2: changing one); 0 for none.
VELTA_PROCEDURE(LANTEM, s_GetAccOuAct_, uint32_t(int16_t accountingObject));

}  // namespace velta::decl::lantem
