/*
 * Exercises ValueStack, which takes typed fields in, computes on the top entries and converts the
 * result for a receiving field. Push reads storage by type, decimals and length, while PushSum,
 * PushLong and PushQword take an integer and its decimals directly. Arithmetic puts one entry in
 * place of two, and Pop converts to the target's type before removing the entry. Numbers are
 * scaled integers, so 150 with 2 decimals means 1.50. Operations that can fail return a Status,
 * and much of the testing checks that a refusal leaves both the stack and the target unchanged.
 */
#include "values/value_stack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "values/dates.h"
#include "values/field_storage.h"

namespace velta::values {
namespace {

// A sum is stored as a signed 8-byte integer; its decimals are not part of the storage and must be
// given again at each push and pop.
constexpr uint32_t kSum = 0x59;
constexpr uint32_t kText = 0x81;

int64_t PopSum(ValueStack& stack, int decimals) {
    // No caller expects -777, so a Pop that fails without writing also fails the caller's
    // comparison.
    int64_t stored = -777;
    EXPECT_EQ(stack.Pop(&stored, kSum, decimals, 0), Status::kOk);
    return stored;
}

TEST(ValueStack, AddsFieldsExactlyAndLeavesTheStackEmpty) {
    ValueStack stack;
    const int64_t first = 150;   // 1.50
    const int64_t second = 225;  // 2.25
    ASSERT_EQ(stack.Push(&first, kSum, 2, 0), Status::kOk);
    ASSERT_EQ(stack.Push(&second, kSum, 2, 0), Status::kOk);
    // 1.50 + 2.25 leaves a single entry worth 3.75, which reads as 375 at two decimals, so one Pop
    // empties the stack.
    ASSERT_EQ(stack.Add(), Status::kOk);
    EXPECT_EQ(PopSum(stack, 2), 375);
    EXPECT_EQ(stack.size(), 0u);
}

enum class Op { kAdd, kSub, kMul, kDiv };

TEST(ValueStack, ArithmeticTakesTheFirstPushedAsLeftOperand) {
    // left is pushed first and right ends up on top. resultDecimals is the scale used when
    // popping, so it decides how a long quotient is rounded: 20 / 3 at two decimals is 6.67,
    // stored as 667.
    struct Case {
        int64_t left;
        int leftDecimals;
        int64_t right;
        int rightDecimals;
        Op op;
        int resultDecimals;
        int64_t result;
    };
    const Case cases[] = {
        {1, 1, 2, 1, Op::kAdd, 1, 3},                                    // 0.1 + 0.2 = 0.3
        {1'000'000'000'000, 0, 1, 2, Op::kAdd, 2, 100'000'000'000'001},  // 10^12 + 0.01
        {-550, 2, 225, 2, Op::kAdd, 2, -325},
        {2, 0, 7125, 3, Op::kSub, 3, -5125},  // 2 - 7.125
        {11, 1, 11, 1, Op::kMul, 2, 121},     // 1.1 * 1.1
        {-15, 1, 3, 0, Op::kMul, 1, -45},
        {10, 0, 3, 0, Op::kDiv, 2, 333},  // second by top
        {20, 0, 3, 0, Op::kDiv, 2, 667},
        {-20, 0, 3, 0, Op::kDiv, 2, -667},
        {3, 0, 10, 0, Op::kDiv, 1, 3},
        {std::numeric_limits<int64_t>::max(), 0, 1, 18, Op::kDiv, 0, 0},  // quotient too wide for 18 decimals
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " op " << c.right);
        ValueStack stack;
        ASSERT_EQ(stack.PushSum(c.left, c.leftDecimals), Status::kOk);
        ASSERT_EQ(stack.PushSum(c.right, c.rightDecimals), Status::kOk);
        const Status status = c.op == Op::kAdd   ? stack.Add()
                              : c.op == Op::kSub ? stack.Sub()
                              : c.op == Op::kMul ? stack.Mul()
                                                 : stack.Div();
        // A result of 0 marks the row whose quotient cannot be popped. A row that really yields
        // zero would wrongly take this branch and expect an overflow, so it would need a different
        // marker.
        if (c.result == 0) {
            // The quotient 9.2 * 10^36 fits 128 bits but no 64-bit field.
            ASSERT_EQ(status, Status::kOk);
            int64_t stored = 5;
            // The division itself succeeds; the overflow appears only when the value has to fit
            // the 8-byte field, which keeps its 5.
            EXPECT_EQ(stack.Pop(&stored, kSum, 0, 0), Status::kOverflow);
            EXPECT_EQ(stored, 5);
            continue;
        }
        ASSERT_EQ(status, Status::kOk);
        // Peek counts from the top, so index 0 is the result just computed.
        EXPECT_EQ(stack.Peek(0)->type, kSum);
        EXPECT_EQ(PopSum(stack, c.resultDecimals), c.result);
        EXPECT_EQ(stack.size(), 0u);
    }
}

TEST(ValueStack, RoundsHalvesAwayFromZero) {
    struct Case {
        int64_t value;
        int decimals;
        int roundTo;
        int64_t result;
    };
    // In {125, 3, 2, 13}, 0.125 rounded to two decimals is 0.13, stored as 13. In {7, 0, 2, 700}
    // there is nothing to round, and the later pop at two decimals scales 7 to 700.
    const Case cases[] = {
        {25, 1, 0, 3}, {-25, 1, 0, -3}, {125, 3, 2, 13}, {-125, 3, 2, -13}, {124, 3, 2, 12}, {7, 0, 2, 700},
    };
    for (const Case& c : cases) {
        ValueStack stack;
        ASSERT_EQ(stack.PushSum(c.value, c.decimals), Status::kOk);
        ASSERT_EQ(stack.Round(c.roundTo), Status::kOk);
        // Round never adds decimals: the entry keeps the smaller of its own count and the one
        // asked for.
        EXPECT_EQ(stack.Peek(0)->decimals(), std::min(c.decimals, c.roundTo));
        EXPECT_EQ(PopSum(stack, c.roundTo), c.result) << c.value;
    }
    // Popping into fewer decimals rounds the same way.
    ValueStack stack;
    ASSERT_EQ(stack.PushSum(125, 3), Status::kOk);
    EXPECT_EQ(PopSum(stack, 2), 13);
}

TEST(ValueStack, FailuresChangeNeitherTheStackNorTheField) {
    ValueStack stack;
    const int64_t big = std::numeric_limits<int64_t>::max();
    ASSERT_EQ(stack.PushSum(big, 0), Status::kOk);
    ASSERT_EQ(stack.Dup(), Status::kOk);
    ASSERT_EQ(stack.Mul(), Status::kOk);  // about 8.5 * 10^37: still within 128 bits
    // Squaring once more would need about 7.2 * 10^75, far beyond 128 bits, so this Mul must fail
    // and keep both operands.
    ASSERT_EQ(stack.Dup(), Status::kOk);
    EXPECT_EQ(stack.Mul(), Status::kOverflow);
    EXPECT_EQ(stack.size(), 2u);

    stack.Clear();
    ASSERT_EQ(stack.PushSum(100, 2), Status::kOk);
    // The top entry is the divisor, so the zero goes on second.
    ASSERT_EQ(stack.PushSum(0, 2), Status::kOk);
    EXPECT_EQ(stack.Div(), Status::kDivisionByZero);
    EXPECT_EQ(stack.size(), 2u);

    // A narrower field that cannot hold the value refuses it.
    stack.Clear();
    // 40000 is above 32767, the largest value a signed 16-bit field holds.
    ASSERT_EQ(stack.PushLong(40000, 0), Status::kOk);
    int16_t narrow = 11;
    EXPECT_EQ(stack.Pop(&narrow, 0x12, 0, 0), Status::kOverflow);
    EXPECT_EQ(narrow, 11);
    int16_t cents = 11;
    EXPECT_EQ(stack.Pop(&cents, 0x56, 2, 0), Status::kOverflow);  // 40000.00 as 4000000
    EXPECT_EQ(cents, 11);
    // Two refused pops have left the entry in place, which is why the same value can now go into a
    // 32-bit field.
    EXPECT_EQ(stack.size(), 1u);
    int32_t wide = 0;
    ASSERT_EQ(stack.Pop(&wide, 0x13, 0, 0), Status::kOk);
    EXPECT_EQ(wide, 40000);

    // The successful pop above emptied the stack, so these calls find no operand at all.
    int64_t untouched = 9;
    EXPECT_EQ(stack.Pop(&untouched, kSum, 0, 0), Status::kStackUnderflow);
    EXPECT_EQ(stack.Add(), Status::kStackUnderflow);
    EXPECT_EQ(stack.Drop(), Status::kStackUnderflow);
    // One operand is too few for a binary operation, and the failed Sub must not consume it.
    ASSERT_EQ(stack.PushSum(1, 0), Status::kOk);
    EXPECT_EQ(stack.Sub(), Status::kStackUnderflow);
    EXPECT_EQ(stack.size(), 1u);
    // 18 decimals are accepted in the division case above, so 19 is the first count refused.
    // Neither invalid push may add an entry.
    EXPECT_EQ(stack.PushSum(1, 19), Status::kInvalidArgument);
    EXPECT_EQ(stack.Push(nullptr, kSum, 2, 0), Status::kInvalidArgument);
    EXPECT_EQ(stack.size(), 1u);
}

TEST(ValueStack, SignCompareAndStackHandling) {
    ValueStack stack;
    // 5 is not a possible answer, so an output that was never written shows up as a failure; order
    // starts at 5 below for the same reason.
    int sign = 5;
    ASSERT_EQ(stack.PushSum(-5, 2), Status::kOk);
    ASSERT_EQ(stack.Sign(sign), Status::kOk);
    EXPECT_EQ(sign, -1);
    ASSERT_EQ(stack.Neg(), Status::kOk);
    ASSERT_EQ(stack.Sign(sign), Status::kOk);
    EXPECT_EQ(sign, 1);
    EXPECT_EQ(stack.size(), 1u) << "the sign leaves the value";

    struct Case {
        int64_t first;
        int64_t last;
        int order;
    };
    // 1.50 against 1.501, 1.499 and 1.500
    for (const Case& c : {Case{150, 1501, -1}, Case{150, 1499, 1}, Case{150, 1500, 0}}) {
        ValueStack compared;
        // Values are compared, not raw integers: 150 at two decimals equals 1500 at three, and is
        // less than 1501. Unlike Sign, a successful Compare removes its operands.
        ASSERT_EQ(compared.PushSum(c.first, 2), Status::kOk);
        ASSERT_EQ(compared.PushSum(c.last, 3), Status::kOk);
        int order = 5;
        ASSERT_EQ(compared.Compare(order), Status::kOk);
        EXPECT_EQ(order, c.order) << c.first << " vs " << c.last;
        EXPECT_EQ(compared.size(), 0u);
    }

    ValueStack texts;
    const char apple[] = "Апельсин";
    const char plum[] = "Слива";
    ASSERT_EQ(texts.Push(apple, kText, 0, 20), Status::kOk);
    ASSERT_EQ(texts.Push(plum, kText, 0, 20), Status::kOk);
    int order = 5;
    // The first text pushed is the left side; "А" sorts before "С", giving -1. Both texts are
    // consumed, so the mixed pair pushed next is alone on the stack.
    ASSERT_EQ(texts.Compare(order), Status::kOk);
    EXPECT_EQ(order, -1);
    ASSERT_EQ(texts.Push(apple, kText, 0, 20), Status::kOk);
    ASSERT_EQ(texts.PushSum(1, 0), Status::kOk);
    // Pop can turn a text into a number, but Compare and Add do no such conversion: a text and a
    // sum are a mismatch, and both entries stay.
    EXPECT_EQ(texts.Compare(order), Status::kTypeMismatch);
    EXPECT_EQ(texts.Add(), Status::kTypeMismatch);
    EXPECT_EQ(texts.size(), 2u);

    ValueStack pushed;
    ASSERT_EQ(pushed.PushLong(7, 1), Status::kOk);
    ASSERT_EQ(pushed.PushQword(-3, 4), Status::kOk);
    ASSERT_EQ(pushed.Dup(), Status::kOk);
    ASSERT_EQ(pushed.size(), 3u);
    // Index 0 is the copy made by Dup and index 2 is the first push, so 7 with one decimal reads
    // 0.7. The type shows which call pushed an entry: 0x54 for PushQword and 0x56 for PushLong. An
    // index equal to the size gives null.
    EXPECT_EQ(pushed.Peek(0)->type, 0x54u);
    EXPECT_EQ(pushed.Peek(0)->number.ToString(), "-0.0003");
    EXPECT_EQ(pushed.Peek(2)->type, 0x56u);
    EXPECT_EQ(pushed.Peek(2)->number.ToString(), "0.7");
    EXPECT_EQ(pushed.Peek(3), nullptr);
    pushed.Clear();
    EXPECT_EQ(pushed.size(), 0u);
}

// Pushing one field and popping it into another converts by the receiving type's class.
TEST(ValueStack, PopConvertsToTheReceivingField) {
    const PlatformDate march5 = MakeDate(5, 3, 2024);
    const int64_t sum = 123456;  // 1234.56
    const char cyrillic[] = "Привет";
    struct Case {
        const char* what;
        const void* source;
        uint32_t sourceType;
        int sourceDecimals;
        // Lengths count characters for kText but bytes for 0x80: 4 keeps "Прив", which is 8 bytes,
        // while 5 covers all of "ab\0cd".
        uint32_t sourceLength;
        uint32_t targetType;
        int targetDecimals;
        uint32_t targetLength;
        Status status;
        std::string expected;  // a text target's text, else the stored integer; unused on failure
    };
    // A number that does not fit is refused, since cutting digits would change its value, whereas
    // a text is simply cut: 1234.56 needs seven characters and fails at 6, but "Привет" becomes
    // "При" at 3. Blanks around a number are ignored, and 12.345 rounds to 1235 at two decimals.
    // As a date, 123456 is past the 16-bit limit of 65535. The time 10:30 is 10 * 60 + 30 = 630.
    // Raw bytes turned into text end at the first zero byte.
    const Case cases[] = {
        {"text to sum", "  12.345 ", kText, 0, 20, kSum, 2, 0, Status::kOk, "1235"},
        {"blank text to sum", "   ", kText, 0, 20, kSum, 2, 0, Status::kOk, "0"},
        {"bad text to sum", "12,3x", kText, 0, 20, kSum, 2, 0, Status::kBadText, ""},
        {"sum to integer", &sum, kSum, 2, 0, 0x13, 0, 0, Status::kOk, "1235"},
        {"sum to text", &sum, kSum, 2, 0, kText, 0, 10, Status::kOk, "1234.56"},
        {"sum to short text", &sum, kSum, 2, 0, kText, 0, 6, Status::kOverflow, ""},
        {"date to text", &march5, 0x5A, 0, 0, kText, 0, 10, Status::kOk, "05.03.2024"},
        {"text to date", "05.03.2024", kText, 0, 10, 0x5A, 0, 0, Status::kOk, std::to_string(march5)},
        {"ISO text to date", "2024-03-05", kText, 0, 10, 0x5A, 0, 0, Status::kOk, std::to_string(march5)},
        {"bad text to date", "32.01.2024", kText, 0, 10, 0x5A, 0, 0, Status::kBadText, ""},
        {"number past the last date", &sum, kSum, 0, 0, 0x5A, 0, 0, Status::kOverflow, ""},
        {"text to time", "10:30", kText, 0, 5, 0x5B, 0, 0, Status::kOk, "630"},
        {"date to time", &march5, 0x5A, 0, 0, 0x5B, 0, 0, Status::kTypeMismatch, ""},
        {"text cut to its field", cyrillic, kText, 0, 20, kText, 0, 3, Status::kOk, "При"},
        {"text cut on push", cyrillic, kText, 0, 4, kText, 0, 20, Status::kOk, "Прив"},
        {"raw bytes to text", "ab\0cd", 0x80, 0, 5, kText, 0, 20, Status::kOk, "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ValueStack stack;
        ASSERT_EQ(stack.Push(c.source, c.sourceType, c.sourceDecimals, c.sourceLength), Status::kOk);
        // The longest text target has 20 characters, so 4 * 20 bytes plus a terminator are enough.
        char target[81];
        std::memset(target, 0x7E, sizeof target);
        const Status status = stack.Pop(target, c.targetType, c.targetDecimals, c.targetLength);
        ASSERT_EQ(status, c.status);
        if (status != Status::kOk) {
            EXPECT_EQ(target[0], 0x7E) << "a refused value changed the field";
            EXPECT_EQ(stack.size(), 1u);
            continue;
        }
        EXPECT_EQ(stack.size(), 0u);
        int64_t stored = 0;
        // The condition calls ReadStoredInteger before to_string uses stored, so the number shown
        // is the one just read from the target.
        const std::string value = c.targetType == kText                             ? std::string(target)
                                  : ReadStoredInteger(target, c.targetType, stored) ? std::to_string(stored)
                                                                                    : "unreadable";
        EXPECT_EQ(value, c.expected);
    }
}

TEST(ValueStack, RawAndUnconvertedTypesCopyTheirBytes) {
    ValueStack stack;
    const unsigned char source[4] = {1, 2, 3, 4};
    unsigned char raw[6] = {9, 9, 9, 9, 9, 9};
    ASSERT_EQ(stack.Push(source, 0x80, 0, 4), Status::kOk);
    // The raw target is two bytes longer than the source, and the rest must be filled with zeros
    // so that none of the 9s survive.
    ASSERT_EQ(stack.Pop(raw, 0x80, 0, 6), Status::kOk);
    const unsigned char clearedAndCopied[6] = {1, 2, 3, 4, 0, 0};
    EXPECT_EQ(std::memcmp(raw, clearedAndCopied, 6), 0);

    unsigned char other[4] = {};
    // The length is 0 here, yet all four bytes come back below: the byte count follows from the
    // type. Popping to 0x18 or to text is refused and keeps the entry for the matching pop.
    ASSERT_EQ(stack.Push(source, 0x04, 0, 0), Status::kOk);
    EXPECT_EQ(stack.Pop(other, 0x18, 0, 0), Status::kTypeMismatch);
    char text[16] = "kept";
    EXPECT_EQ(stack.Pop(text, kText, 0, 15), Status::kTypeMismatch);
    EXPECT_STREQ(text, "kept");
    ASSERT_EQ(stack.Pop(other, 0x04, 0, 0), Status::kOk);
    EXPECT_EQ(std::memcmp(other, source, 4), 0);
    EXPECT_EQ(stack.Push(source, 0x00, 0, 0), Status::kInvalidArgument);
}

TEST(ValueStack, PopFormattedGivesTheTextWithTheDecimalsAsked) {
    ValueStack stack;
    char buffer[8];
    ASSERT_EQ(stack.PushQword(123456, 2), Status::kOk);
    // The copy allows two numeric attempts and a leftover: the failed call keeps both entries and
    // the next one removes the top. After the text is pushed and popped, this number is the one
    // entry still counted at the end.
    ASSERT_EQ(stack.Dup(), Status::kOk);
    EXPECT_EQ(stack.PopFormatted(buffer, 7, 3), Status::kOverflow);  // "1234.560" needs 9 bytes
    // One decimal rounds 1234.56 to 1234.6, whose six characters and terminator fit in 8 bytes.
    ASSERT_EQ(stack.PopFormatted(buffer, 8, 1), Status::kOk);
    EXPECT_STREQ(buffer, "1234.6");
    ASSERT_EQ(stack.Push("Пароль", kText, 0, 10), Status::kOk);
    // Unlike a number, a text too long for the buffer is cut and still reported as kOk.
    ASSERT_EQ(stack.PopFormatted(buffer, 8, 0), Status::kOk);
    EXPECT_STREQ(buffer, "Пар");  // 7 bytes hold three letters, never half of the fourth
    EXPECT_EQ(stack.size(), 1u);
}

}  // namespace
}  // namespace velta::values
