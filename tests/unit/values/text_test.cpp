/*
 * Checks the UTF-8 helpers that count, cut, copy, trim and justify text. Limits are given in
 * characters, except for Utf8FitBytes, which takes a number of bytes. Trimming and justifying work
 * in the caller's buffer, so those cases start from writable arrays.
 */
#include "values/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace velta::values {
namespace {

TEST(Text, CountsAndCutsWholeCharacters) {
    const std::string_view mixed = "aПр€";  // 1 + 2 + 2 + 3 bytes
    EXPECT_EQ(Utf8Length(mixed), 4u);
    // Takes characters and returns bytes: the first two characters need 1 + 2 = 3 bytes, and
    // asking for more than exist gives the full size.
    EXPECT_EQ(Utf8PrefixBytes(mixed, 2), 3u);
    EXPECT_EQ(Utf8PrefixBytes(mixed, 9), mixed.size());
    EXPECT_EQ(Utf8FitBytes(mixed, 4), 3u);  // the fourth byte would split "р"
    EXPECT_EQ(Utf8FitBytes(mixed, 7), 5u);  // nor may "€" be split
    EXPECT_EQ(Utf8FitBytes(mixed, 8), 8u);

    char field[4 * 3 + 1];
    CopyStr(field, "Привет", 3);
    EXPECT_STREQ(field, "При");
    // A null source empties the field instead of leaving the old text.
    CopyStr(field, nullptr, 3);
    EXPECT_STREQ(field, "");
}

TEST(Text, TrimsInPlace) {
    struct Case {
        TrimSide side;
        const char* expected;
    };
    for (const Case& c :
         {Case{TrimSide::kBoth, "a b"}, Case{TrimSide::kLeft, "a b \r\n"}, Case{TrimSide::kRight, "\t a b"}}) {
        char text[] = "\t a b \r\n";
        EXPECT_STREQ(TrimInPlace(text, c.side), c.expected);
    }
    char blanks[] = " \t ";
    EXPECT_STREQ(TrimInPlace(blanks, TrimSide::kBoth), "");
    EXPECT_EQ(TrimInPlace(nullptr, TrimSide::kBoth), nullptr);
}

TEST(Text, JustifiesByMode) {
    struct Case {
        const char* text;
        size_t width;
        int mode;
        const char* expected;
    };
    // Blanks are trimmed before padding: centring "ab" in 6 leaves 4 spare, so 2 go in front and
    // none behind. Text that is too wide is cut when centring but kept whole when justifying
    // right.
    const Case cases[] = {
        {"  ab ", 6, kJustifyTrim, "ab"},
        {"  ab ", 6, kJustifyRight, "    ab"},
        {"  ab ", 6, kJustifyCentre, "  ab"},
        {" Да ", 5, kJustifyCentre, " Да"},         // half of the spare width, rounded down
        {"Да", 4, kJustifyRight, "  Да"},           // widths count characters
        {"abcdefgh", 6, kJustifyCentre, "abcdef"},  // too wide: cut to the field
        {"Привет мир", 6, kJustifyCentre, "Привет"},
        {"abcdefgh", 6, kJustifyRight, "abcdefgh"},
        {" \t ", 6, kJustifyRight, ""},
        {"  ab ", 6, 3, "  ab "},  // unknown mode: unchanged
    };
    for (const Case& c : cases) {
        // Padding can make the text longer than its source, so the buffer needs room beyond the
        // copied string.
        char buffer[64];
        std::strcpy(buffer, c.text);
        EXPECT_STREQ(JustifyStr(buffer, c.width, c.mode), c.expected) << c.text << " mode " << c.mode;
    }
}

}  // namespace
}  // namespace velta::values
