// Exact numbers with decimals cross into SQLite as REAL. Binding takes the double nearest to the
// exact value; fetching rounds the double, exactly, to the receiving field's decimals, halves away
// from zero.
//
// Exact range: a value whose scaled integer (the value times 10^decimals) has a magnitude of at
// most 2^52 - 1 = 4,503,599,627,370,495 comes back unchanged, whatever its decimals (0 to 18): the
// nearest double is off by at most 2^-53 of the value, less than half a unit of the last decimal.
// With 2 decimals that is +-45,035,996,273,704.95. Larger values are refused, never rounded.
#pragma once

#include <cstdint>
#include <optional>

#include "velta/abi/amounts.h"

namespace velta::storage {

using velta::kMaxExactScaled;
constexpr unsigned kMaxDecimals = 18;

// The double nearest to scaled / 10^decimals; none outside the exact range or past 18 decimals.
std::optional<double> ScaledToDouble(int64_t scaled, unsigned decimals);

// value * 10^decimals rounded half away from zero; none for NaN, infinities, more than 18
// decimals or a result past the 64-bit range.
std::optional<int64_t> DoubleToScaled(double value, unsigned decimals);

}  // namespace velta::storage
