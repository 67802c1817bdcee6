// Layout templates as written by hand: a template gives its layout or names the line at fault.
#include <gtest/gtest.h>

#include "exchange/layout.h"

namespace velta::exchange {
namespace {

// The template mixes a comment line, a comment after a column and a delimiter spelled as a
// backslash and a t, which must become one tab character.
TEST(Layout, TemplateGivesKindCodePageDelimiterAndColumns) {
    Layout layout;
    std::string error;
    ASSERT_TRUE(
        ParseLayout("# estimates\nkind delimited\ndelimiter \\t\ncodepage 1251\n"
                    "field IMP_NAME NAME C 60  # the name\nfield IMP_SUM SUMA N 15 2\n"
                    "field IMP_DAY DOK D\nfield IMP_FLAG FLAG L\nfield IMP_KIND KIND N 1 0\n",
                    layout, error))
        << error;
    EXPECT_EQ(layout.kind, FileKind::kDelimited);
    EXPECT_EQ(layout.delimiter, '\t');
    EXPECT_EQ(layout.codePage, CodePage::kCp1251);
    ASSERT_EQ(layout.columns.size(), 5u);
    EXPECT_EQ(layout.columns[1].field, "IMP_SUM");
    EXPECT_EQ(layout.columns[1].name, "SUMA");
    EXPECT_EQ(layout.columns[1].width, 15);
    EXPECT_EQ(layout.columns[1].decimals, 2);
    // Neither the date nor the logical column states a width in the template, so 8 and 1 follow
    // from the types D and L.
    EXPECT_EQ(layout.columns[2].width, 8);
    EXPECT_EQ(layout.columns[3].width, 1);
    // A one-digit whole number is a valid column.
    EXPECT_EQ(layout.columns[4].width, 1);
    EXPECT_EQ(layout.columns[4].decimals, 0);
}

TEST(Layout, FaultsNameTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"kind dbf\nfield A TOOLONGNAME1 C 5\n",
         "line 2: column name TOOLONGNAME1 is not a name of at most 10 characters"},
        {"field A NAME X 5\n", "line 1: type X is not C, N, D or L"},
        {"field A NAME C 300\n", "line 1: width 300 is not 1..254"},
        {"field A NAME N 10 9\n", "line 1: decimals 9 do not fit width 10"},
        {"field A NAME N 2 1\n", "line 1: decimals 1 do not fit width 2"},
        {"field A NAME N 10\n", "line 1: a numeric column takes a width and decimals"},
        {"field A NAME D 8\n", "line 1: a date or logical column takes no width"},
        {"codepage 437\n", "line 1: code page 437 is not 866 or 1251"},
        {"kind csv\n", "line 1: kind csv is not dbf or delimited"},
        {"field A NAME C 5\nfield B name C 5\n", "column name is named twice"},
        {"# nothing\n", "the layout has no field"},
    };
    for (const auto& [text, expected] : cases) {
        Layout layout;
        std::string error;
        EXPECT_FALSE(ParseLayout(text, layout, error)) << text;
        EXPECT_EQ(error, expected) << text;
    }
}

}  // namespace
}  // namespace velta::exchange
