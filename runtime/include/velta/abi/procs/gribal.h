// Procedures of the host's dictionary module GRIBAL.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::gribal {

// The code and name of a record of the article dictionary SprSpp; non-zero when found.
VELTA_PROCEDURE(GRIBAL, s_SP_Read_, int(int32_t* record, MeroFD* code, MeroFD* name, int option1, int option2));

// The number of the dictionary of that name; 0 when there is none.
VELTA_PROCEDURE(GRIBAL, s_SprF2_GetCdN_, int(const char* name));

}  // namespace velta::decl::gribal
