/*
 * Checks a decimal number kept as a signed 128-bit integer and a scale of 0 to 18 decimals, so
 * that -12.50 is -1250 at scale 2. The operations return a Status and write their result through
 * the last argument, and several tests preset that argument to see that a failure leaves it alone.
 * D() turns literals into operands, and results are mostly compared as printed text, which shows
 * the scale as well as the value. Rounding goes half away from zero throughout.
 */
#include "values/decimal.h"

#include <gtest/gtest.h>

#include <string>

namespace velta::values {
namespace {

// Reports a literal that does not parse and still returns a value, so the test goes on after the
// failure.
Decimal D(const char* text) {
    Decimal value;
    EXPECT_EQ(Decimal::Parse(text, value), Status::kOk) << text;
    return value;
}

// 2^127 - 1, the largest magnitude a Decimal holds at scale 0.
constexpr const char* kLargest = "170141183460469231731687303715884105727";

TEST(Decimal, ParsesAndPrintsExactly) {
    struct Case {
        const char* text;
        const char* printed;
    };
    // The printed form keeps the scale of the text, so the last zero of -12.50 stays. Either a
    // comma or a point may separate the decimals, and a missing whole part prints as 0.
    const Case cases[] = {
        {"-12.50", "-12.50"},
        {" +3 ", "3"},
        {"0,5", "0.5"},
        {".25", "0.25"},
        {"-0.07", "-0.07"},
        {"1000000000000.01", "1000000000000.01"},
        {kLargest, kLargest},
        {"0.1234567890123456785", "0.123456789012345679"},  // the 19th decimal rounds away
        {"-0.1234567890123456784", "-0.123456789012345678"},
    };
    for (const Case& c : cases) EXPECT_EQ(D(c.text).ToString(), c.printed) << c.text;

    struct Bad {
        const char* text;
        Status status;
    };
    const Bad bad[] = {
        {"", Status::kBadText},
        {"  ", Status::kBadText},
        {"-", Status::kBadText},
        {"1.2.3", Status::kBadText},
        {"12a", Status::kBadText},
        {"1 000", Status::kBadText},
        {"170141183460469231731687303715884105728", Status::kOverflow},
    };
    // The last row is 2^127, one more than the largest magnitude, so it is well-formed text that
    // fails as overflow and not as bad text.
    for (const Bad& b : bad) {
        Decimal out = D("7");
        EXPECT_EQ(Decimal::Parse(b.text, out), b.status) << b.text;
        EXPECT_EQ(out.ToString(), "7") << "a refused text changed the result";
    }
}

enum class Op { kAdd, kSubtract, kMultiply };

TEST(Decimal, ArithmeticIsExactWhereBinaryFloatingPointIsNot) {
    struct Case {
        Op op;
        const char* a;
        const char* b;
        const char* result;
    };
    // Sums take the larger scale of the two operands: 2 - 7.125 is 2000 - 7125 = -5125 at scale 3.
    // Products add the scales, so -0.5 times 4 is -20 at scale 1 and prints as -2.0, with its zero
    // kept.
    const Case cases[] = {
        {Op::kAdd, "0.1", "0.2", "0.3"},
        {Op::kAdd, "1.50", "2.25", "3.75"},
        {Op::kAdd, "1000000000000", "0.01", "1000000000000.01"},
        {Op::kAdd, "-5.5", "2.25", "-3.25"},
        {Op::kSubtract, "0.3", "0.1", "0.2"},
        {Op::kSubtract, "2", "7.125", "-5.125"},
        {Op::kMultiply, "1.1", "1.1", "1.21"},
        {Op::kMultiply, "-0.5", "4", "-2.0"},
        // 36 decimals are rounded to 18, half away from zero.
        {Op::kMultiply, "0.000000000000000005", "0.1", "0.000000000000000001"},
        {Op::kMultiply, "-0.000000000000000005", "0.1", "-0.000000000000000001"},
    };
    for (const Case& c : cases) {
        Decimal out;
        const Status status = c.op == Op::kAdd        ? Add(D(c.a), D(c.b), out)
                              : c.op == Op::kSubtract ? Subtract(D(c.a), D(c.b), out)
                                                      : Multiply(D(c.a), D(c.b), out);
        ASSERT_EQ(status, Status::kOk) << c.a << " " << c.b;
        EXPECT_EQ(out.ToString(), c.result) << c.a << " " << c.b;
    }
}

TEST(Decimal, OverflowIsReportedNeverWrapped) {
    // One preset result serves all the failing calls below, so a single check at the end shows
    // that none of them wrote to it.
    Decimal out = D("9");
    EXPECT_EQ(Add(D(kLargest), D("1"), out), Status::kOverflow);
    // The exact result, -2^127, would fit a signed 128-bit integer, yet it is refused because its
    // magnitude has no positive counterpart.
    EXPECT_EQ(Subtract(D(kLargest).Negated(), D("1"), out), Status::kOverflow);
    // Each factor fits on its own, but the product 10^39 is beyond the limit of about 1.7 * 10^38.
    EXPECT_EQ(Multiply(D("10000000000000000000"), D("100000000000000000000"), out), Status::kOverflow);
    // Aligning 10^21 to 18 decimals already leaves 128 bits.
    EXPECT_EQ(Add(D("1000000000000000000000"), D("0.000000000000000001"), out), Status::kOverflow);
    EXPECT_EQ(D(kLargest).Rescale(1, out), Status::kOverflow);
    EXPECT_EQ(out.ToString(), "9");
}

TEST(Decimal, DividesToTheStatedDecimals) {
    struct Case {
        const char* a;
        const char* b;
        int decimals;
        const char* result;
    };
    // The result always carries the decimals asked for, even when it rounds to nothing: 0.000001 /
    // 1000 at 3 decimals prints 0.000. The sign must not change how a half rounds, so 1/8 = 0.125
    // gives 0.13 and 1/-8 gives -0.13.
    const Case cases[] = {
        {"10", "3", 2, "3.33"},   {"20", "3", 2, "6.67"},           {"-20", "3", 2, "-6.67"},
        {"1", "8", 2, "0.13"},    {"-1", "-8", 2, "0.13"},          {"1", "-8", 2, "-0.13"},
        {"7.5", "0.25", 0, "30"}, {"0.000001", "1000", 3, "0.000"}, {"1", "3", 18, "0.333333333333333333"},
    };
    for (const Case& c : cases) {
        Decimal out;
        ASSERT_EQ(Divide(D(c.a), D(c.b), c.decimals, out), Status::kOk) << c.a << "/" << c.b;
        EXPECT_EQ(out.ToString(), c.result) << c.a << "/" << c.b;
    }
    Decimal out;
    // A zero divisor is recognised at any scale, here 0.00. Dividing by 0.1 multiplies by ten,
    // which takes the largest value out of range, and 19 decimals are one more than a scale may
    // have.
    EXPECT_EQ(Divide(D("1"), D("0.00"), 2, out), Status::kDivisionByZero);
    EXPECT_EQ(Divide(D(kLargest), D("0.1"), 0, out), Status::kOverflow);
    EXPECT_EQ(Divide(D("1"), D("1"), 19, out), Status::kInvalidArgument);
}

TEST(Decimal, RoundsHalvesAwayFromZero) {
    struct Case {
        const char* value;
        int decimals;
        const char* result;
    };
    // Rounding happens in one step from the full value: 2.49 gives 2, where going through 2.5
    // would give 3.
    const Case cases[] = {
        {"2.5", 0, "3"},        {"-2.5", 0, "-3"},    {"2.49", 0, "2"},  {"0.125", 2, "0.13"},
        {"-0.125", 2, "-0.13"}, {"0.124", 2, "0.12"}, {"1.5", 3, "1.5"},  // never adds decimals
    };
    for (const Case& c : cases) {
        Decimal out;
        ASSERT_EQ(D(c.value).Round(c.decimals, out), Status::kOk);
        EXPECT_EQ(out.ToString(), c.result) << c.value;
    }
    Decimal out;
    // Rescale, unlike Round, does add decimals: 15 at scale 1 becomes 1500 at scale 3.
    ASSERT_EQ(D("1.5").Rescale(3, out), Status::kOk);
    EXPECT_EQ(out.ToString(), "1.500");
}

TEST(Decimal, ComparesAcrossScalesAndSigns) {
    struct Case {
        const char* a;
        const char* b;
        int result;
    };
    // Unscaled integers can't be compared directly: 0.1 and 0.09 hold 1 and 9, yet 0.1 is the
    // larger. The largest value against 10^-18 must be ordered although bringing it to 18 decimals
    // would not fit 128 bits.
    const Case cases[] = {
        {"1.50", "1.5", 0},
        {"0.1", "0.09", 1},
        {"-0.1", "-0.09", -1},
        {"-0.5", "0.000000000000000001", -1},
        {"3", "2.999999999999999999", 1},
        {kLargest, "0.000000000000000001", 1},
        {"0", "-0.00", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Compare(D(c.a), D(c.b)), c.result) << c.a << " vs " << c.b;
        // Swapping the operands must flip the sign of the answer and keep 0 for equal values.
        EXPECT_EQ(Compare(D(c.b), D(c.a)), -c.result) << c.b << " vs " << c.a;
    }
}

TEST(Decimal, MakeRefusesScalesOutsideTheRangeAndTheUnnegatableMinimum) {
    Decimal out;
    EXPECT_EQ(Decimal::Make(1, 19, out), Status::kInvalidArgument);
    EXPECT_EQ(Decimal::Make(1, -1, out), Status::kInvalidArgument);
    // Negating the largest value first and then subtracting 1 reaches -2^127 without leaving the
    // 128-bit range on the way. Make refuses it because its negation, 2^127, could not be held.
    EXPECT_EQ(Decimal::Make(-D(kLargest).unscaled() - 1, 0, out), Status::kOverflow);
    ASSERT_EQ(Decimal::Make(-1250, 2, out), Status::kOk);
    EXPECT_EQ(out.ToString(), "-12.50");
    EXPECT_EQ(out.Sign(), -1);
}

}  // namespace
}  // namespace velta::values
