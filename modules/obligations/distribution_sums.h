// The comparison the distribution checks of both obligation editors make between two totals.
#pragma once

#include <cstdint>

namespace velta::obligations {

// The first total is the smaller in absolute value, or the two differ in sign (zero is positive).
constexpr bool SmallerOrOtherSign(int64_t first, int64_t second) {
    if ((first < 0) != (second < 0)) return true;
    return (first < 0 ? -first : first) < (second < 0 ? -second : second);
}

}  // namespace velta::obligations
