// Procedures of the host's contracts module TIRNAK that the obligation modules call.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::tirnak {

// What a contract tells of itself: its currency, the kind of rate it is kept at and its group.
struct ContractInfo {
    uint8_t currency;
    uint8_t rateKind;
    int32_t group;
};

// The contract's information, and its rate into the rate field; non-zero when found.
VELTA_PROCEDURE(TIRNAK, f_DogGetInfoAdv_, int(int32_t contract, MeroFD* rate, ContractInfo* info));

}  // namespace velta::decl::tirnak
