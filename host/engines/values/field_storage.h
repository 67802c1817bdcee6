// Field storage by type code: sizes, classes and the integers that numbers, dates and times are
// stored as.
#pragma once

#include <cstdint>

namespace velta::values {

// Type classes; conversions between fields follow the class of the receiving type.
constexpr int kClassText = 1;
constexpr int kClassNumeric = 2;
constexpr int kClassDate = 3;
constexpr int kClassTime = 4;
constexpr int kClassOther = 99;

// Storage bytes of a fixed-size value. Codes past the table (above 0x87) answer 0.
uint32_t TypeSize(uint32_t type);

int TypeClass(uint32_t type);

// True for 0x50..0x59, whose stored integer is the value times 10^decimals.
bool IsScaledType(uint32_t type);

// Numeric, date and time storage as the stored integer (decimals not applied). Numbers are signed
// little-endian of their width, the 6-byte ones sign-extended; dates and times are 16-bit unsigned.
// Read answers false for a type that is not stored as an integer; Write answers false also when the
// value does not fit the width, and then leaves the storage unchanged.
bool ReadStoredInteger(const void* storage, uint32_t type, int64_t& out);
bool WriteStoredInteger(void* storage, uint32_t type, int64_t value);

}  // namespace velta::values
