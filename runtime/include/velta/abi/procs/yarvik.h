// Procedures of the host's contract-groups module YARVIK that the obligation modules call.
#pragma once

#include <cstdint>

#include "velta/abi/proc.h"

namespace velta::decl::yarvik {

// Bit 9 of a group's flag word: its contracts' currency is checked against the accounting object's.
constexpr uint32_t kGroupCurrencyChecked = 1u << 9;

// The flag word of the contract group; non-zero when found.
VELTA_PROCEDURE(YARVIK, f_GetDogGrpInfo_, int(int32_t group, uint32_t* flags));

}  // namespace velta::decl::yarvik
