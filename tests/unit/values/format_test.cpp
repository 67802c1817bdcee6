/*
 * Runs printf-like format strings through Format and FormatStd and compares the resulting text.
 * Formatted starts the va_list, calls Format and checks on each use that the returned count
 * matches the text written; ExpectAll then compares the finished strings. The cases move from
 * ordinary directives to %v for dates, %fs for trimmed texts and %D, which takes a pointer to a
 * MeroFD and prints its storage by type. The last tests cover cutting at the buffer width and the
 * unbounded FormatStd.
 */
#include "values/format.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <string>

#include "values/dates.h"
#include "velta/abi/fd.h"

namespace velta::values {
namespace {

// Formats into a buffer of `width` bytes and checks the answer against what was written.
std::string Formatted(size_t width, const char* format, ...) {
    // Format is told only width, so width must not exceed the 256 bytes here.
    char buffer[256];
    // With no zero byte left in the buffer, strlen gives the right length only if Format writes
    // its own terminator.
    std::memset(buffer, 'Z', sizeof buffer);
    va_list args;
    va_start(args, format);
    const int written = Format(buffer, width, format, args);
    va_end(args);
    EXPECT_EQ(static_cast<size_t>(written), std::strlen(buffer)) << format;
    return buffer;
}

constexpr size_t kWide = 256;

struct Case {
    std::string actual;
    const char* expected;
};

void ExpectAll(std::initializer_list<Case> cases) {
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

// Lengths and conversions follow printf: %hd keeps 16 bits of 65537 and %hhu keeps 8 bits of 257,
// so both print 1, and a negative * width means left-justify, turning 7 with -3 into "7  ". A null
// text prints as nothing.
TEST(Format, StandardDirectives) {
    ExpectAll({
        {Formatted(kWide, "%s|%5s|%-5s|%.2s|", "ab", "ab", "ab", "abc"), "ab|   ab|ab   |ab|"},
        {Formatted(kWide, "[%s]", static_cast<const char*>(nullptr)), "[]"},
        {Formatted(kWide, "%d %i %u", -5, 7, 3000000000u), "-5 7 3000000000"},
        {Formatted(kWide, "%08x %X %03u %2u %02d", 0xBEEFu, 0xBEEFu, 7u, 5u, 3), "0000beef BEEF 007  5 03"},
        {Formatted(kWide, "%lu %ld %05lu %04d %+d", 4000000000UL, -9L, 42UL, -12, 3), "4000000000 -9 00042 -012 +3"},
        {Formatted(kWide, "%hd %hhu %lld", 65537, 257, -1LL << 40), "1 1 -1099511627776"},
        {Formatted(kWide, "%*s|%-*s|%*d|", 4, "ab", 4, "ab", -3, 7), "  ab|ab  |7  |"},
        {Formatted(kWide, "%.*s|", 3, "Привет"), "При|"},
        {Formatted(kWide, "%5s|%-4s|", "Да", "Юг"), "   Да|Юг  |"},  // widths count characters
        {Formatted(kWide, "100%% %c", 'x'), "100% x"},
        // An unknown directive ends the formatting: nothing after it reads an argument.
        {Formatted(kWide, "%d %q %s", 1, "never read"), "1 %q %s"},
        {Formatted(kWide, "ends with %"), "ends with %"},
    });
}

// Trailing blanks go before the width is applied: "Иван   " shrinks to four letters and is then
// padded to six. Date 0 prints as empty text.
TEST(Format, PlatformDirectivesForDatesAndTrimmedTexts) {
    const int march5 = MakeDate(5, 3, 2024);
    ExpectAll({
        {Formatted(kWide, "%s от %v", "№12", march5), "№12 от 05.03.2024"},
        {Formatted(kWide, "[%v]", 0), "[]"},
        {Formatted(kWide, "[%12v]", march5), "[  05.03.2024]"},
        {Formatted(kWide, "[%fs]", "Name   "), "[Name]"},
        {Formatted(kWide, "%-*fs %s", 6, "Иван   ", "title"), "Иван   title"},
        {Formatted(kWide, "[%fs]", static_cast<const char*>(nullptr)), "[]"},
    });
}

// Descriptors the way modules build them: storage, type, length, decimals.
MeroFD Field(void* storage, uint32_t type, uint16_t length, uint8_t decimals) {
    // Fills four members; tests that need kind or shownDecimals assign them afterwards.
    MeroFD field;
    field.storage = storage;
    field.type = type;
    field.length = length;
    field.decimals = decimals;
    return field;
}

TEST(Format, FieldDescriptorsByType) {
    int64_t sum = 123456789;           // 1234567.89
    int64_t negative = -123450;        // -1234.50
    int64_t sixDecimals = 1234500000;  // 1234.5 with 6 decimals
    int64_t half = 125;                // 0.125
    int32_t count = 42;
    uint16_t date = MakeDate(5, 3, 2024);
    uint16_t noDate = 0;
    // Times are minutes since midnight: 9 * 60 + 5 = 545 prints as 09:05.
    uint16_t time = 9 * 60 + 5;
    // Four bytes per character plus a terminator hold any UTF-8 text of ten characters; the length
    // given to Field counts characters, not bytes.
    char code[4 * 10 + 1] = "Код  ";
    char longText[4 * 3 + 1] = "Привет";  // longer than the field's 3 characters
    MeroFD sumField = Field(&sum, 0x59, 0, 2);
    MeroFD negativeField = Field(&negative, 0x59, 0, 2);
    MeroFD sixField = Field(&sixDecimals, 0x59, 0, 6);
    MeroFD halfField = Field(&half, 0x59, 0, 3);
    MeroFD countField = Field(&count, 0x13, 0, 0);
    MeroFD dateField = Field(&date, 0x5A, 0, 0);
    MeroFD noDateField = Field(&noDate, 0x5A, 0, 0);
    MeroFD timeField = Field(&time, 0x5B, 0, 0);
    MeroFD codeField = Field(code, 0x81, 10, 0);
    MeroFD longField = Field(longText, 0x81, 3, 0);
    MeroFD procedure = Field(&count, 0x13, 0, 0);
    // Storage and type match countField, which prints 42, so the empty result expected below comes
    // from kind alone.
    procedure.kind = kFdProcedure;
    MeroFD unconverted = Field(&sum, 0x04, 0, 0);
    // A null descriptor prints as empty text but still honours the width, so %5D gives five
    // spaces.
    const MeroFD* none = nullptr;
    // Without a precision %D uses the field's own decimals, and the ' flag groups digits in
    // threes. A precision rounds halves away from zero: 0.125 becomes 0.13 and -1234.50 becomes
    // -1235. The width is a minimum for the whole text, so 1234.50, seven characters, gets two
    // spaces under %9.2D.
    ExpectAll({
        {Formatted(kWide, "%D", &sumField), "1234567.89"},
        {Formatted(kWide, "%'D", &sumField), "1 234 567.89"},
        {Formatted(kWide, "%'D", &negativeField), "-1 234.50"},
        {Formatted(kWide, "[%9.2D]", &sixField), "[  1234.50]"},
        {Formatted(kWide, "[%-9.2D]", &sixField), "[1234.50  ]"},
        {Formatted(kWide, "%.2D", &halfField), "0.13"},
        {Formatted(kWide, "%.0D", &negativeField), "-1235"},
        {Formatted(kWide, "%d/%s=%.2D ", 1, "2210", &sumField), "1/2210=1234567.89 "},
        {Formatted(kWide, "%D|%'D", &countField, &countField), "42|42"},
        {Formatted(kWide, "%D", &dateField), "05.03.2024"},
        {Formatted(kWide, "[%D]", &noDateField), "[]"},
        {Formatted(kWide, "%D", &timeField), "09:05"},
        {Formatted(kWide, "[%D]", &codeField), "[Код  ]"},
        {Formatted(kWide, "[%D]", &longField), "[При]"},
        {Formatted(kWide, "[%6D]", &longField), "[   При]"},
        {Formatted(kWide, "[%D][%5D]", none, none), "[][     ]"},
        {Formatted(kWide, "[%D][%D]", &procedure, &unconverted), "[][]"},
    });
}

// A sum its currency shows with fewer decimals than it keeps is rounded half away from zero for the
// eye only; a precision written in the format still rules.
TEST(Format, SumsShownWithTheirCurrencysDecimals) {
    int64_t sum = 400'005'000;  // 400.005 with 6 decimals
    int64_t negative = -2'500;  // -0.0025 with 6 decimals
    MeroFD sumField = Field(&sum, 0x59, 0, 6);
    MeroFD negativeField = Field(&negative, 0x59, 0, 6);
    // shownDecimals counts only when the format has no precision: 400.005 prints as 400.01 under
    // %D but as 400.0050 under %.4D.
    sumField.shownDecimals = 2;
    negativeField.shownDecimals = 3;
    ExpectAll({
        {Formatted(kWide, "%D", &sumField), "400.01"},
        {Formatted(kWide, "%'D", &sumField), "400.01"},
        {Formatted(kWide, "%.4D", &sumField), "400.0050"},
        {Formatted(kWide, "%D", &negativeField), "-0.003"},
    });
    EXPECT_EQ(sum, 400'005'000);
}

TEST(Format, CutsAtTheBufferWidthWithoutSplittingCharacters) {
    // The width includes the terminator, so 6 bytes leave 5 for text. "Дата: " takes 4 * 2 + 2 =
    // 10 bytes, which in a width of 12 leaves one byte for the date's first digit.
    ExpectAll({
        {Formatted(6, "%s", "abcdefgh"), "abcde"},
        {Formatted(6, "%s", "Привет"), "Пр"},  // a fifth byte would split "и"
        {Formatted(7, "%s", "Привет"), "При"},
        {Formatted(1, "%s", "abc"), ""},
        {Formatted(12, "Дата: %v", MakeDate(5, 3, 2024)), "Дата: 0"},
    });
    char buffer[4] = {'x', 'y', 'z', '\0'};
    // This list is never started with va_start, so the case also relies on Format reading no
    // argument when the width is 0. Not even a terminator may be written then.
    va_list unused{};
    EXPECT_EQ(Format(buffer, 0, "%s", unused), 0);
    EXPECT_STREQ(buffer, "xyz");
}

std::string Std(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatStd(format, args);
    va_end(args);
    return text;
}

TEST(Format, FormatStdHasNoWidthLimit) {
    // A thousand letters go well past the 256 bytes used by Formatted, so a fixed limit of that
    // size would show. In the second check the width 3 is smaller than the ten-character date and
    // does not cut it.
    const std::string longText(1000, 'a');
    EXPECT_EQ(Std("%s!", longText.c_str()), longText + "!");
    EXPECT_EQ(Std("%3v|%d", MakeDate(1, 1, 1877), 5), "01.01.1877|5");
}

}  // namespace
}  // namespace velta::values
