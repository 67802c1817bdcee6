// Procedures of the host's contract-operations module OSKELD that the obligation modules call.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::oskeld {

// The sum of a contract operation into the sum field; non-zero when found.
VELTA_PROCEDURE(OSKELD, f_Dog_OpSumCalc_, int(int32_t operation, MeroFD* sum, int reserved1, int reserved2));

// The operation's sum for a flow into the sum field (mode 4: what the flow pays of it); non-zero
// when found.
VELTA_PROCEDURE(OSKELD, f_DogShhLoadSm_, int(int32_t operation, int mode, int32_t flow, MeroFD* sum, int reserved));
// A contract operation as OSKELD keeps it; the caller clears it before the call.
struct ContractOperation {
    int32_t rcd;
    int64_t sum;   // 6 decimals
    int64_t paid;  // 6 decimals
};
// Fills the operation's record; non-zero when found.
VELTA_PROCEDURE(OSKELD, f_DogOp_Find_, int(int32_t operation, ContractOperation* record));

}  // namespace velta::decl::oskeld
