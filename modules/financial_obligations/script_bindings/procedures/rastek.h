// Procedures of RASTEK, the warehouse documents module, as the script language's bindings call them.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::rastek {

VELTA_PROCEDURE(RASTEK, f_Prc_GetSklCn_, MeroFD*(int32_t));
VELTA_PROCEDURE(RASTEK, GETQTSKLDCKAGJ_, int32_t(int32_t));
VELTA_PROCEDURE(RASTEK, GETQTSKLDOCKAG_, int32_t(int32_t));
VELTA_PROCEDURE(RASTEK, GETSUMSKLDOCOS_, int32_t(int32_t));
VELTA_PROCEDURE(RASTEK, INS_SKL_DOC_, int32_t(int32_t));

}  // namespace velta::decl::rastek
