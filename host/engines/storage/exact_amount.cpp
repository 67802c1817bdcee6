#include "storage/exact_amount.h"

#include <cmath>
#include <limits>

namespace velta::storage {

namespace {

using Wide = unsigned __int128;

constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                              1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

Wide PowerOfTen(unsigned exponent) {
    Wide power = 1;
    while (exponent-- > 0) power *= 10;
    return power;
}

}  // namespace

std::optional<double> ScaledToDouble(int64_t scaled, unsigned decimals) {
    if (decimals > kMaxDecimals || scaled > kMaxExactScaled || scaled < -kMaxExactScaled) {
        return std::nullopt;
    }
    // Both operands are exact doubles (|scaled| < 2^53, 10^decimals <= 10^18 < 10^23), and IEEE
    // division rounds its exact quotient once: this is the nearest double to scaled / 10^decimals.
    return static_cast<double>(scaled) / kPowers[decimals];
}

std::optional<int64_t> DoubleToScaled(double value, unsigned decimals) {
    if (decimals > kMaxDecimals || !std::isfinite(value)) return std::nullopt;
    if (value == 0) return 0;
    // Below 2^50 the product rounded once to a double lies within 1/8 of the exact one, so when it
    // is more than 1/4 from a half both round to the same integer (the common case, read per row).
    const double product = value * kPowers[decimals];
    if (std::fabs(product) < 0x1p50) {
        const double nearest = std::round(product);
        if (std::fabs(product - nearest) < 0.25) return static_cast<int64_t>(nearest);
    }
    // value = mantissa * 2^exponent with an integral 53-bit mantissa; the product with 10^decimals
    // (below 2^113) is computed exactly and only then shifted with rounding.
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);
    const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
    exponent -= 53;
    Wide magnitude = Wide{mantissa} * PowerOfTen(decimals);
    constexpr Wide kLimit = std::numeric_limits<int64_t>::max();
    if (exponent >= 0) {
        if (exponent >= 64 || magnitude > (kLimit >> exponent)) return std::nullopt;
        magnitude <<= exponent;
    } else {
        const int shift = -exponent;
        if (shift >= 127) return 0;  // the exact product is below 2^113, far under one half
        const Wide half = Wide{1} << (shift - 1);
        const Wide remainder = magnitude & ((Wide{1} << shift) - 1);
        magnitude >>= shift;
        if (remainder >= half) ++magnitude;
        if (magnitude > kLimit) return std::nullopt;
    }
    const auto result = static_cast<int64_t>(magnitude);
    return value < 0 ? -result : result;
}

}  // namespace velta::storage
