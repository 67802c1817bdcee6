// The small helpers that modules and host share: base names of source paths, UTF-8 steps and
// text sizes, field lists.
#include <gtest/gtest.h>

#include <string>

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
