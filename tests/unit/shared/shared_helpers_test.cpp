// The small helpers that modules and host share: base names of source paths, UTF-8 steps and
// text sizes, field lists, the ASCII case of names.
#include <gtest/gtest.h>

#include <string>

#include "velta/abi/ascii_case.h"
#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"
#include "velta/source_file.h"

namespace velta::test {
namespace {

// A path may mix both separators (a Windows path with a Linux file name): the last of either
// ends the folders.
TEST(BaseName, IsWhatFollowsTheLastSeparatorOfEitherKind) {
    const std::pair<const char*, std::string> cases[] = {
        {"plain.cpp", "plain.cpp"},
        {"src/a/b.cpp", "b.cpp"},
        {"C:\\src\\b.cpp", "b.cpp"},
        {"C:\\src\\sub/file.cpp", "file.cpp"},
        {"src/sub\\file.cpp", "file.cpp"},
        {"src/", ""},
        {nullptr, ""},
    };
    for (const auto& [path, base] : cases) EXPECT_EQ(BaseName(path), base) << (path ? path : "null");
}

// Only the Latin letters change case; a name's UTF-8 letters stay as they are and differ.
TEST(AsciiCase, ChangesLatinLettersOnly) {
    EXPECT_EQ(ascii::Upper("sp_Help1_ж"), "SP_HELP1_ж");
    EXPECT_EQ(ascii::Lower("KSH_OrgЖ@["), "ksh_orgЖ@[");
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"Distr_Rcd", "DISTR_RCD", true}, {"Dos", "DOS", true}, {"", "", true},      {"PWD", "PWDX", false},
        {"Dos", "DOSX", false},           {"Ж", "ж", false},    {"a@", "A`", false}, {"[x]", "{X}", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ascii::SameName(c.a, c.b), c.same) << c.a << " / " << c.b;
    EXPECT_TRUE(ascii::StartsWithName("QZSYS:EXT\\ksh", "qzsys:ext\\"));
    EXPECT_FALSE(ascii::StartsWithName("QZSYS", "qzsys:"));
    EXPECT_FALSE(ascii::StartsWithName("Жurnal", "жurnal"));
}

TEST(Utf8, ContinuationBytesAndTextSizes) {
    const std::string text = "aЖ€😀";  // 1, 2, 3 and 4 bytes
    std::string starts;
    for (char byte : text) starts += IsContinuationByte(byte) ? '.' : 'S';
    EXPECT_EQ(starts, "SS.S..S...");
    static_assert(TextBytes(0) == 1 && TextBytes(50) == 201);
}

TEST(FieldList, ListsTheFieldsInOrderAndEndsWithNull) {
    static MeroFD fields[3];
    static MeroFD extra;
    constexpr FieldList all = FieldsOf(fields);
    constexpr FieldList some = FieldsOf(fields[2], extra, fields[0]);
    const MeroFD* const* list = all;
    EXPECT_EQ(list[0], &fields[0]);
    EXPECT_EQ(list[2], &fields[2]);
    EXPECT_EQ(list[3], nullptr);
    list = some;
    EXPECT_EQ(list[0], &fields[2]);
    EXPECT_EQ(list[1], &extra);
    EXPECT_EQ(list[2], &fields[0]);
    EXPECT_EQ(list[3], nullptr);
}

}  // namespace
}  // namespace velta::test
