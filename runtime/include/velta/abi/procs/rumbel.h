// Procedures of the host's module RUMBEL: responsibility centres.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::rumbel {

// A responsibility centre: mode 1 gives the code of the record, mode 2 the record of the code;
// non-zero when found.
VELTA_PROCEDURE(RUMBEL, f_GetDogOtvD_, int(int16_t* centre, MeroFD* code, int reserved, int mode));
// The code of a contract's responsible (mode 1) into the text field, and its name into the second
// when one is given; non-zero when found.
VELTA_PROCEDURE(RUMBEL, f_GetDogOtv_, int(int16_t* responsible, MeroFD* code, MeroFD* name, int mode));

}  // namespace velta::decl::rumbel
