// Exact decimal numbers: a 128-bit signed integer scaled by 10^scale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "values/status.h"

namespace velta::values {

using Int128 = __int128;

class Decimal {
public:
    static constexpr int kMaxScale = 18;

    Decimal() = default;

    // kInvalidArgument for a scale outside 0..kMaxScale; kOverflow for the one 128-bit value
    // (the minimum) that has no negation, which the range leaves out so negation never fails.
    static Status Make(Int128 unscaled, int scale, Decimal& out);

    // Reads "-12.50", "+3", "0,5" with blanks around it. Decimals past kMaxScale are rounded half
    // away from zero.
    static Status Parse(std::string_view text, Decimal& out);

    Int128 unscaled() const { return unscaled_; }
    int scale() const { return scale_; }
    int Sign() const { return unscaled_ > 0 ? 1 : (unscaled_ < 0 ? -1 : 0); }
    Decimal Negated() const { return Decimal(-unscaled_, scale_); }

    // Exactly `decimals` decimals: fewer rounds half away from zero, more must still fit.
    Status Rescale(int decimals, Decimal& out) const;
    // At most `decimals` decimals, rounded half away from zero.
    Status Round(int decimals, Decimal& out) const;

    // "-12.50": every decimal of the scale, '.' as the separator.
    std::string ToString() const;

private:
    Decimal(Int128 unscaled, int scale) : unscaled_(unscaled), scale_(scale) {}

    Int128 unscaled_ = 0;
    int scale_ = 0;
};

// Sum, difference and product are exact; a product with more than kMaxScale decimals is rounded to
// kMaxScale half away from zero.
Status Add(const Decimal& a, const Decimal& b, Decimal& out);
Status Subtract(const Decimal& a, const Decimal& b, Decimal& out);
Status Multiply(const Decimal& a, const Decimal& b, Decimal& out);
// a / b with `decimals` decimals, rounded half away from zero.
Status Divide(const Decimal& a, const Decimal& b, int decimals, Decimal& out);
// -1, 0 or 1; exact for any two scales.
int Compare(const Decimal& a, const Decimal& b);

}  // namespace velta::values
