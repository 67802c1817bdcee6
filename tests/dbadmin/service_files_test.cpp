// The server list clean-up, the number file and unique names.
#include "service_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "scratch_folder.h"

namespace velta::penrook {
namespace {

// A header followed directly by another header, or by blank lines and then one, is dropped along
// with those blanks. In the second case [A] and [B] go, [C] has a key, and [D] stays because it is
// last. "[A] " with a trailing space is kept.
TEST(ServerList, EmptySectionsGoAndTheLastOneStays) {
    struct Case {
        std::string text;
        std::string kept;
    } cases[] = {
        {"[A]\r\n[B]\r\nSERVERID=3\r\n", "[B]\r\nSERVERID=3\r\n"},
        {"head\r\n[A]\r\n\r\n[B]\r\n[C]\r\nx=1\r\n[D]\r\n", "head\r\n[C]\r\nx=1\r\n[D]\r\n"},
        {"[A] \r\n[B]\r\nx=1\r\n", "[A] \r\n[B]\r\nx=1\r\n"},
        {"no sections", "no sections"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(WithoutEmptySections(c.text), c.kept) << c.text;
}

// The name matches in either case, so 3 and 7 give 8. A text without a readable number gives 1.
TEST(ServerList, NextIdentifierIsTheLargestPlusOne) {
    struct Case {
        std::string text;
        int next;
    } cases[] = {
        {"[B]\r\nSERVERID=3\r\n[C]\r\nServerId=7\r\n", 8},
        {"[B]\r\nx=1\r\n", 1},
        {"[B]\r\nSERVERID = 5\r\n", 1},  // the number is read one character after the name
        {"SERVERID=12", 13},
        {"SERVERID", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(NextServerId(c.text), c.next) << c.text;
}

TEST(ServerList, TheFileIsCutToItsSectionsAndMadeWhenMissing) {
    ScratchFolder folder;
    std::ofstream(folder / "servers.ini", std::ios::binary) << "[A]\r\n[B]\r\nSERVERID=3\r\n[C]\r\nSERVERID=7\r\n";
    // The result is the next free number, here 7 + 1. A missing file is created empty and gives 1,
    // while 0 means the file could not be opened.
    EXPECT_EQ(DeleteEmptySections((folder / "servers.ini").string()), 8);
    EXPECT_EQ(ReadWhole(folder / "servers.ini"), "[B]\r\nSERVERID=3\r\n[C]\r\nSERVERID=7\r\n");

    EXPECT_EQ(DeleteEmptySections((folder / "new.ini").string()), 1);
    EXPECT_TRUE(std::filesystem::exists(folder / "new.ini"));
    EXPECT_EQ(std::filesystem::file_size(folder / "new.ini"), 0u);

    EXPECT_EQ(DeleteEmptySections((folder / "none" / "x.ini").string()), 0);
    EXPECT_EQ(DeleteEmptySections(folder.path().string()), 0);
}

TEST(ServerList, AFileHeldByAnotherIsNotOpened) {
    ScratchFolder folder;
    std::ofstream(folder / "servers.ini") << "[A]\n[B]\nSERVERID=1\n";
    int held = open((folder / "servers.ini").c_str(), O_RDWR);
    // flock belongs to the open file description, so this lock also blocks a second open in the
    // same process.
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    EXPECT_EQ(DeleteEmptySections((folder / "servers.ini").string()), 0);
    close(held);
    EXPECT_EQ(ReadWhole(folder / "servers.ini"), "[A]\n[B]\nSERVERID=1\n");
}

TEST(NumberFile, HoldsTheFourBytesLittleEndianOrAnswersFalse) {
    ScratchFolder folder;
    // The old content is longer than four bytes, so leftovers would show if the file were not
    // truncated.
    std::ofstream(folder / "n.bin") << "longer old content";
    ASSERT_TRUE(WriteNumberFile(0x01020304u, (folder / "n.bin").string()));
    EXPECT_EQ(ReadWhole(folder / "n.bin"), std::string("\x04\x03\x02\x01", 4));
    EXPECT_FALSE(WriteNumberFile(1, (folder / "none" / "n.bin").string()));
    // /dev/full opens normally and fails on writing, so the result has to cover the write as well
    // as the open.
    EXPECT_FALSE(WriteNumberFile(1, "/dev/full"));
}

TEST(GuidName, IsVeltaWithTheFirstTwoFields) {
    std::string first = NewGuidName();
    EXPECT_TRUE(std::regex_match(first, std::regex("VELTA[0-9]{1,10}_[0-9]{1,5}"))) << first;
    // 21 is 5 letters, up to 10 digits of a 32-bit field, an underscore and up to 5 digits of a
    // 16-bit field.
    EXPECT_LE(first.size(), 21u);
    EXPECT_NE(NewGuidName(), first);
}

}  // namespace
}  // namespace velta::penrook
