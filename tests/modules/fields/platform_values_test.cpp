// The platform's value services as modules reach them: a module's own exact value stack, the
// format interface's dates and bits, conversion clears and the data manager's descriptors.
#include <cstring>

#include "host_fixture.h"
#include "platform/platform.h"
#include "velta/abi/platform.h"

namespace velta::test {
namespace {

// Calls the platform's stack, format and conversion interfaces directly, without loading a module.
// Take asks the platform for an interface and wraps it in Held, which releases it when the test's
// scope ends. Stack tests push scaled integers, run one operation and read the result as text,
// while format and conversion tests work on buffers and descriptors of their own.
template <class I>
struct Held {
    I* object = nullptr;
    ~Held() {
        if (object != nullptr) object->Release();
    }
    I* operator->() const { return object; }
};

class PlatformValues : public HostTest {
protected:
    void SetUp() override { StartHost(); }

    template <class I>
    Held<I> Take(const Guid& iid) {
        Held<I> held;
        // ASSERT_EQ cannot be used in a function that returns a value. If the request fails, the
        // pointer may stay null, which the destructor of Held allows for.
        EXPECT_EQ(Host().platform().Hand(iid, reinterpret_cast<void**>(&held.object)), S_OK);
        return held;
    }

    // The top of the stack as text with `decimals` decimals; the value is popped.
    static std::string PopText(IMeroStack* stack, uint8_t decimals) {
        char text[64] = {};
        EXPECT_EQ(stack->PopFormatted(text, sizeof text, decimals, 0), kStackOk);
        return text;
    }
};

TEST_F(PlatformValues, EachBindingIsAStackOfItsOwn) {
    Held<IMeroStack> first = Take<IMeroStack>(IID_IMeroStack);
    Held<IMeroStack> second = Take<IMeroStack>(IID_IMeroStack);
    ASSERT_EQ(first->PushLong(5, 0), kStackOk);
    StackPeek top;
    // Peek returns how many values it found, so 0 here shows that the 5 pushed on the first stack
    // is not visible on the second.
    EXPECT_EQ(second->Peek(0, &top), 0);
    ASSERT_EQ(first->Peek(0, &top), 1);
    EXPECT_EQ(top.type, kTypeNum16);
    EXPECT_EQ(top.value, 5);
}

TEST_F(PlatformValues, ArithmeticIsExactWhereBinaryFloatingPointIsNot) {
    Held<IMeroStack> stack = Take<IMeroStack>(IID_IMeroStack);
    struct Case {
        const char* name;
        int64_t left;
        int64_t right;
        int (IMeroStack::*operation)();
        uint8_t decimals;
        const char* expected;
    };
    // Operands are in hundredths and the left one is pushed first: -110 and 225 are -1.10 - 2.25 =
    // -3.35. In the last row 2.50 / -4 is -0.625, which becomes -0.63.
    const Case cases[] = {
        {"0.1 + 0.2", 10, 20, &IMeroStack::Add, 2, "0.30"},
        {"10^12 + 0.01", 100000000000000, 1, &IMeroStack::Add, 2, "1000000000000.01"},
        {"-1.10 - 2.25", -110, 225, &IMeroStack::Sub, 2, "-3.35"},
        {"1.15 * 3", 115, 300, &IMeroStack::Mul, 2, "3.45"},
        {"10 / 3", 1000, 300, &IMeroStack::Div, 2, "3.33"},
        {"2.50 / -4 rounds the half away from zero", 250, -400, &IMeroStack::Div, 2, "-0.63"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(stack->PushQword(c.left, 2), kStackOk);
        ASSERT_EQ(stack->PushQword(c.right, 2), kStackOk);
        // The ->* operator does not go through the operator-> of Held, so the raw pointer has to
        // be named.
        ASSERT_EQ((stack.object->*c.operation)(), kStackOk);
        EXPECT_EQ(PopText(stack.object, c.decimals), c.expected);
    }
}

TEST_F(PlatformValues, RoundingTakesHalvesAwayFromZero) {
    Held<IMeroStack> stack = Take<IMeroStack>(IID_IMeroStack);
    const struct {
        int64_t value;
        const char* expected;
    } cases[] = {{125, "1.3"}, {-125, "-1.3"}, {124, "1.2"}, {-124, "-1.2"}, {5, "0.1"}, {-5, "-0.1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_EQ(stack->PushQword(c.value, 2), kStackOk);
        // Rounds before the value is popped with the same one decimal, so the result comes from
        // Round and not from the formatting: 125 is 1.25 and becomes 1.3, while 124 becomes 1.2.
        ASSERT_EQ(stack->Round(1), kStackOk);
        EXPECT_EQ(PopText(stack.object, 1), c.expected);
    }
}

TEST_F(PlatformValues, FailuresAreErrorsThatChangeNothing) {
    Held<IMeroStack> stack = Take<IMeroStack>(IID_IMeroStack);
    stack->PushQword(100, 2);
    stack->PushQword(0, 2);
    EXPECT_EQ(stack->Div(), kStackDivisionByZero);
    StackPeek top;
    ASSERT_EQ(stack->Peek(1, &top), 1);  // both operands are still there
    // Needed for the Drop checks below: with the two operands still there, the second Drop would
    // succeed.
    stack->Clear();

    stack->PushQword(40000, 0);
    int16_t narrow = 7;
    // 40000 is above the int16 maximum of 32767. The failed Pop must neither write to the variable
    // nor remove the value, which is why the first Drop succeeds and the second one underflows.
    EXPECT_EQ(stack->Pop(&narrow, kTypeInt16, 0, 0), kStackOverflow);
    EXPECT_EQ(narrow, 7);
    EXPECT_EQ(stack->Drop(), kStackOk);
    EXPECT_EQ(stack->Drop(), kStackUnderflow);
    // Each of the three failures leaves one note, in the order they happened; the successful calls
    // leave none.
    EXPECT_EQ(Host().transcript().Texts(host::Transcript::Kind::Note),
              (std::vector<std::string>{"value stack: Div: division by zero", "value stack: Pop: overflow",
                                        "value stack: Drop: too few values"}));
}

TEST_F(PlatformValues, EveryDayNumberRoundTripsThroughMakeAndSplit) {
    Held<IMeroFormat> format = Take<IMeroFormat>(IID_IMeroFormat);
    int failures = 0;
    // The counter is wider than a day number because a uint16_t would wrap from 65535 to 0 and the
    // loop would never end.
    for (uint32_t date = 1; date <= 65535; ++date) {
        int day = 0, month = 0, year = 0;
        format->DateSplit(static_cast<uint16_t>(date), &day, &month, &year);
        // Every mismatch is counted but only the first four are printed, so a broken calendar does
        // not flood the output.
        if (format->DateMake(day, month, year) != date && ++failures < 5) ADD_FAILURE() << "day number " << date;
    }
    EXPECT_EQ(failures, 0);
}

TEST_F(PlatformValues, MonthAndYearEndsAcrossLeapYears) {
    Held<IMeroFormat> f = Take<IMeroFormat>(IID_IMeroFormat);
    struct Case {
        int day, month, year;
        uint16_t (IMeroFormat::*operation)(uint16_t);
        int endDay, endMonth, endYear;
    };
    // 2000 is a leap year because it divides by 400; 1900 divides by 100 but not by 400, so its
    // February ends on the 28th.
    const Case cases[] = {
        {10, 2, 2024, &IMeroFormat::MonthEnd, 29, 2, 2024},   {10, 2, 2023, &IMeroFormat::MonthEnd, 28, 2, 2023},
        {10, 2, 2000, &IMeroFormat::MonthEnd, 29, 2, 2000},   {10, 2, 1900, &IMeroFormat::MonthEnd, 28, 2, 1900},
        {15, 12, 2024, &IMeroFormat::MonthEnd, 31, 12, 2024}, {29, 2, 2024, &IMeroFormat::YearEnd, 31, 12, 2024},
        {29, 2, 2024, &IMeroFormat::MonthStart, 1, 2, 2024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.day) + "." + std::to_string(c.month) + "." + std::to_string(c.year));
        const uint16_t end = (f.object->*c.operation)(f->DateMake(c.day, c.month, c.year));
        EXPECT_EQ(end, f->DateMake(c.endDay, c.endMonth, c.endYear));
    }
    // When the target month is shorter, the day moves back to its last day: 31 January plus a
    // month is 29 February in 2024, and 29 February plus a year is 28 February 2025.
    EXPECT_EQ(f->DateAddMonths(f->DateMake(31, 1, 2024), 1), f->DateMake(29, 2, 2024));
    EXPECT_EQ(f->DateAddYears(f->DateMake(29, 2, 2024), 1), f->DateMake(28, 2, 2025));
    EXPECT_EQ(f->DateAddYears(f->DateMake(15, 6, 2024), -3), f->DateMake(15, 6, 2021));
    EXPECT_EQ(f->DateAdd(f->DateMake(1, 3, 2024), -1), f->DateMake(29, 2, 2024));
    EXPECT_EQ(f->DateAdd(65535, 1), 0);  // past the last day number
}

TEST_F(PlatformValues, FormatUsesThePlatformDirectivesAndCutsByCharacters) {
    Held<IMeroFormat> format = Take<IMeroFormat>(IID_IMeroFormat);
    // The width passed to Format is separate from the real buffer size, so a test can ask for a
    // tighter limit than 64 bytes.
    auto formatted = [&](size_t width, const char* text, ...) {
        va_list args;
        va_start(args, text);
        char buffer[64] = {};
        format->Format(buffer, width, text, args);
        va_end(args);
        return std::string(buffer);
    };
    int64_t sum = 123456;
    MeroFD fd;
    fd.storage = &sum;
    fd.type = kTypeSum;
    fd.decimals = 2;
    // The directive takes a descriptor, not a number: 123456 with two decimals is 1234.56, padded
    // with two spaces to a width of 9.
    EXPECT_EQ(formatted(64, "[%9.2D]", &fd), "[  1234.56]");
    EXPECT_EQ(formatted(64, "[%s]", static_cast<const char*>(nullptr)), "[]");
    // The width of 6 includes the terminator. Each of these letters takes two bytes, so a third
    // would need six bytes and is dropped whole.
    EXPECT_EQ(formatted(6, "%s", "Жёлтый"), "Жё");  // 5 bytes hold two whole letters
}

// A typed sum shown in its currency is rounded once, from the text, to the currency's decimals; one
// that keeps its own decimals is rounded to those.
TEST_F(PlatformValues, ATypedSumIsRoundedOnceToTheDecimalsItIsShownWith) {
    Held<IMeroFormat> format = Take<IMeroFormat>(IID_IMeroFormat);
    const struct {
        const char* text;
        uint8_t shown;
        int64_t stored;  // with six decimals
    } cases[] = {{"100.0049999", 2, 100000000}, {"100.005", 2, 100010000}, {"-100.0049999", 2, -100000000},
                 {"-100.005", 2, -100010000},   {"0.0049999", 2, 0},       {"100.0049999", kOwnDecimals, 100005000},
                 {"12.3456789", 0, 12000000},   {"1.2345674", 6, 1234567}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " shown with " + std::to_string(c.shown));
        // Starts at a value no row expects, so a SetText that stores nothing fails even where the
        // expected sum is 0.
        int64_t sum = -1;
        MeroFD fd;
        fd.storage = &sum;
        fd.type = kTypeSum;
        fd.length = sizeof sum;
        fd.decimals = 6;
        fd.shownDecimals = c.shown;
        EXPECT_EQ(format->SetText(&fd, c.text), 0);
        EXPECT_EQ(sum, c.stored);
    }
}

TEST_F(PlatformValues, ClearsAndBits) {
    Held<IMeroConv> conv = Take<IMeroConv>(IID_IMeroConv);
    // Room for three characters of up to four bytes each, plus the terminator: 13 bytes.
    char text[4 * 3 + 1];
    std::memset(text, 'x', sizeof text);
    conv->Clear(kTypeText, 3, text);
    // The string is built with an explicit length so that all 13 bytes are compared, not just
    // those before the first zero.
    EXPECT_EQ(std::string(text, sizeof text), std::string(sizeof text, '\0'));

    Held<IMeroFormat> format = Take<IMeroFormat>(IID_IMeroFormat);
    uint8_t flags[2] = {};
    format->SetBit(flags, 9, 1);
    // Bits are counted from the low end of each byte: bit 9 is bit 1 of the second byte, hence
    // 0x02.
    EXPECT_EQ(flags[1], 0x02);
    EXPECT_EQ(format->TestBit(flags, 9), 1);
    format->SetBit(flags, 9, 0);
    EXPECT_EQ(format->TestBit(flags, 9), 0);
}

}  // namespace
}  // namespace velta::test
