// Procedures of the host's contract-operations module OSKELD that the obligation modules call.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::oskeld {

// The sum of a contract operation into the sum field; non-zero when found.
VELTA_PROCEDURE(OSKELD, f_Dog_OpSumCalc_, int(int32_t operation, MeroFD* sum, int reserved1, int reserved2));

}  // namespace velta::decl::oskeld
