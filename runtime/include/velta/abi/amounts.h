// Amounts as the platform stores them.
#pragma once

#include <cstdint>

namespace velta {

// The largest magnitude of an amount's scaled integer (the value times 10^decimals) that the
// platform stores exactly; a larger amount is refused, never rounded.
inline constexpr int64_t kMaxExactScaled = (int64_t{1} << 52) - 1;

}  // namespace velta
