// Field storage by type code: the integers that numbers, dates and times are stored as (their sizes
// and classes are velta/abi/field_types.h's).
#pragma once

#include <cstdint>

#include "velta/abi/field_types.h"

namespace velta::values {

// True for 0x50..0x59, whose stored integer is the value times 10^decimals.
bool IsScaledType(uint32_t type);

// Numeric, date and time storage as the stored integer (decimals not applied). Numbers are signed
// little-endian of their width, the 6-byte ones sign-extended; dates and times are 16-bit unsigned.
// Read answers false for a type that is not stored as an integer; Write answers false also when the
// value does not fit the width, and then leaves the storage unchanged.
bool ReadStoredInteger(const void* storage, uint32_t type, int64_t& out);
bool WriteStoredInteger(void* storage, uint32_t type, int64_t value);

}  // namespace velta::values
