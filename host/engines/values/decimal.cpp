/*
 * Does exact decimal arithmetic on a 128-bit integer paired with a count of decimals, reporting
 * failures as a Status instead of wrapping. Powers of ten are tabulated at compile time, and the
 * checked multiply and add keep results inside a range symmetric around zero. Operations bring
 * their operands to a common or wanted scale and then work on plain integers. Rounding of
 * quotients and of removed decimals goes through DivideRounded, while Parse rounds by itself as it
 * reads digits.
 */
#include "values/decimal.h"

#include <algorithm>
#include <array>

namespace velta::values {
namespace {

using UInt128 = unsigned __int128;

// The range is symmetric: the most negative 128-bit value is left out so that negation and
// absolute values never overflow.
constexpr Int128 kMaxUnscaled = static_cast<Int128>((UInt128{1} << 127) - 1);

// 10^38 is the largest power of ten a signed 128-bit integer holds; its maximum is about 1.7 *
// 10^38.
constexpr int kMaxPower = 38;

constexpr std::array<Int128, kMaxPower + 1> MakePowers() {
    std::array<Int128, kMaxPower + 1> powers{};
    powers[0] = 1;
    for (int i = 1; i <= kMaxPower; ++i) powers[i] = powers[i - 1] * 10;
    return powers;
}

constexpr std::array<Int128, kMaxPower + 1> kPowersOf10 = MakePowers();

// The upper bound needs no test, since kMaxUnscaled is the type's own maximum; only the minimum
// can fall outside.
bool InRange(Int128 value) { return value >= -kMaxUnscaled; }

// out is written even when the answer is false, so a caller must drop it then. The same variable
// may be input and output, as Parse does with its magnitude.
bool CheckedMultiply(Int128 a, Int128 b, Int128& out) { return !__builtin_mul_overflow(a, b, &out) && InRange(out); }

bool CheckedAdd(Int128 a, Int128 b, Int128& out) { return !__builtin_add_overflow(a, b, &out) && InRange(out); }

Int128 Abs(Int128 value) { return value < 0 ? -value : value; }

// num / den rounded half away from zero; den is not 0 and neither is outside the range.
Int128 DivideRounded(Int128 num, Int128 den) {
    Int128 quotient = num / den;
    const Int128 remainder = Abs(num % den);
    // Comparing with Abs(den) - remainder instead of doubling the remainder avoids overflow for
    // large denominators. For -25 / 10 the quotient is -2 and the remainder 5; 5 >= 5 holds and
    // the signs differ, so the result is -3.
    if (remainder >= Abs(den) - remainder) quotient += ((num < 0) != (den < 0)) ? -1 : 1;
    return quotient;
}

bool ValidScale(int scale) { return scale >= 0 && scale <= Decimal::kMaxScale; }

// Both unscaled values brought to the larger of the two scales.
Status Align(const Decimal& a, const Decimal& b, Int128& ua, Int128& ub, int& scale) {
    scale = std::max(a.scale(), b.scale());
    if (!CheckedMultiply(a.unscaled(), kPowersOf10[scale - a.scale()], ua) ||
        !CheckedMultiply(b.unscaled(), kPowersOf10[scale - b.scale()], ub)) {
        return Status::kOverflow;
    }
    return Status::kOk;
}

}  // namespace

Status Decimal::Make(Int128 unscaled, int scale, Decimal& out) {
    if (!ValidScale(scale)) return Status::kInvalidArgument;
    if (!InRange(unscaled)) return Status::kOverflow;
    out = Decimal(unscaled, scale);
    return Status::kOk;
}

Status Decimal::Parse(std::string_view text, Decimal& out) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return Status::kBadText;
    text = text.substr(first, text.find_last_not_of(" \t") + 1 - first);

    bool negative = false;
    if (text.front() == '-' || text.front() == '+') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    Int128 magnitude = 0;
    int scale = 0;
    bool anyDigit = false;
    bool inFraction = false;
    bool dropping = false;
    bool roundAway = false;
    for (const char c : text) {
        // Either separator is accepted, but just once: "1,234.5" fails at the point, so grouped
        // thousands are refused.
        if ((c == '.' || c == ',') && !inFraction) {
            inFraction = true;
            continue;
        }
        if (c < '0' || c > '9') return Status::kBadText;
        anyDigit = true;
        if (inFraction && scale == kMaxScale) {
            // Only the first dropped decimal decides rounding half away from zero.
            if (!dropping) roundAway = c >= '5';
            dropping = true;
            continue;
        }
        if (!CheckedMultiply(magnitude, 10, magnitude) || !CheckedAdd(magnitude, c - '0', magnitude))
            return Status::kOverflow;
        if (inFraction) ++scale;
    }
    if (!anyDigit) return Status::kBadText;
    if (roundAway && !CheckedAdd(magnitude, 1, magnitude)) return Status::kOverflow;
    out = Decimal(negative ? -magnitude : magnitude, scale);
    return Status::kOk;
}

Status Decimal::Rescale(int decimals, Decimal& out) const {
    if (!ValidScale(decimals)) return Status::kInvalidArgument;
    // Dropping decimals cannot overflow, as the magnitude shrinks. 12.345 to 2 decimals is 12345 /
    // 10 = 1234 remainder 5, giving 12.35.
    if (decimals < scale_) {
        out = Decimal(DivideRounded(unscaled_, kPowersOf10[scale_ - decimals]), decimals);
        return Status::kOk;
    }
    Int128 scaled = 0;
    if (!CheckedMultiply(unscaled_, kPowersOf10[decimals - scale_], scaled)) return Status::kOverflow;
    out = Decimal(scaled, decimals);
    return Status::kOk;
}

Status Decimal::Round(int decimals, Decimal& out) const {
    if (decimals < 0) return Status::kInvalidArgument;
    // With nothing to cut, the scale stays as it is and no zeros are appended. A count above
    // kMaxScale is therefore accepted here, while Rescale refuses it.
    if (decimals >= scale_) {
        out = *this;
        return Status::kOk;
    }
    return Rescale(decimals, out);
}

std::string Decimal::ToString() const {
    std::string digits;
    // Digits come out lowest first. The size condition adds zeros until one digit stands before
    // the point: 5 at scale 2 gives "500", then "50.0", and reversed "0.05".
    for (Int128 rest = Abs(unscaled_); rest != 0 || digits.size() <= static_cast<size_t>(scale_); rest /= 10)
        digits.push_back(static_cast<char>('0' + static_cast<int>(rest % 10)));
    if (scale_ > 0) digits.insert(digits.begin() + scale_, '.');
    if (unscaled_ < 0) digits.push_back('-');
    return {digits.rbegin(), digits.rend()};
}

Status Add(const Decimal& a, const Decimal& b, Decimal& out) {
    Int128 ua = 0;
    Int128 ub = 0;
    int scale = 0;
    if (const Status status = Align(a, b, ua, ub, scale); status != Status::kOk) return status;
    Int128 sum = 0;
    if (!CheckedAdd(ua, ub, sum)) return Status::kOverflow;
    return Decimal::Make(sum, scale, out);
}

Status Subtract(const Decimal& a, const Decimal& b, Decimal& out) { return Add(a, b.Negated(), out); }

Status Multiply(const Decimal& a, const Decimal& b, Decimal& out) {
    Int128 product = 0;
    if (!CheckedMultiply(a.unscaled(), b.unscaled(), product)) return Status::kOverflow;
    const int scale = a.scale() + b.scale();
    if (scale <= Decimal::kMaxScale) return Decimal::Make(product, scale, out);
    return Decimal::Make(DivideRounded(product, kPowersOf10[scale - Decimal::kMaxScale]), Decimal::kMaxScale, out);
}

Status Divide(const Decimal& a, const Decimal& b, int decimals, Decimal& out) {
    if (!ValidScale(decimals)) return Status::kInvalidArgument;
    if (b.Sign() == 0) return Status::kDivisionByZero;
    // a/b = (ua / ub) * 10^(sb - sa); shift by the decimals wanted on whichever side keeps it whole.
    const int shift = decimals + b.scale() - a.scale();
    Int128 numerator = a.unscaled();
    Int128 denominator = b.unscaled();
    // shift lies between -18 and 36, inside the table. 1 / 3 with 2 decimals gives shift 2 and 100
    // / 3 = 33, read as 0.33.
    if (shift >= 0 ? !CheckedMultiply(numerator, kPowersOf10[shift], numerator)
                   : !CheckedMultiply(denominator, kPowersOf10[-shift], denominator)) {
        return Status::kOverflow;
    }
    return Decimal::Make(DivideRounded(numerator, denominator), decimals, out);
}

int Compare(const Decimal& a, const Decimal& b) {
    // Whole parts first, then the fractions brought to kMaxScale, so nothing is scaled past 128 bits.
    const Int128 wholeA = a.unscaled() / kPowersOf10[a.scale()];
    const Int128 wholeB = b.unscaled() / kPowersOf10[b.scale()];
    if (wholeA != wholeB) return wholeA < wholeB ? -1 : 1;
    // Division truncates toward zero, so the fraction keeps the number's sign: -1.5 and -1.25
    // share the whole part -1 and compare as -0.5 against -0.25. Each fraction stays below 10^18
    // in magnitude.
    const Int128 fractionA = (a.unscaled() % kPowersOf10[a.scale()]) * kPowersOf10[Decimal::kMaxScale - a.scale()];
    const Int128 fractionB = (b.unscaled() % kPowersOf10[b.scale()]) * kPowersOf10[Decimal::kMaxScale - b.scale()];
    return fractionA < fractionB ? -1 : (fractionA > fractionB ? 1 : 0);
}

}  // namespace velta::values
