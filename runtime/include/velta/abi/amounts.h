// Amounts as the platform stores them.
#pragma once

#include <cstdint>

namespace velta {

// The largest magnitude of an amount's scaled integer (the value times 10^decimals) that the
// platform stores exactly; a larger amount is refused, never rounded.
inline constexpr int64_t kMaxExactScaled = (int64_t{1} << 52) - 1;

// Flag of a data field (FdHead::flags) whose column holds the scaled integer itself (INTEGER) instead
// of the number (REAL): exact over the whole 64-bit range, as the budget tables keep their amounts.
inline constexpr uint32_t kFdScaledColumn = 0x0001'0000;

}  // namespace velta
