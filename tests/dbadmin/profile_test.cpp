// Profile files: reads without case, edits that keep the rest of the file, and files that are no
// profile read as missing values; names compared without case.
#include "profile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "scratch_folder.h"
#include "text_case.h"

namespace velta::penrook {
namespace {

// Checks how Profile reads, edits and saves INI text, and how FindNoCase compares it. WriteWhole
// and ReadWhole both work in binary, so the line ends in the expectations are the ones on disk. A
// test reads a file into a Profile, queries or changes it in memory, and the file changes only
// through Save.
void WriteWhole(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

TEST(TextCase, FindsAsciiLettersWithoutCaseAndOtherBytesAsTheyAre) {
    struct Case {
        std::string_view text, part;
        size_t from, found;
    };
    constexpr size_t kNone = std::string_view::npos;
    // Positions are bytes, not letters: the seven Cyrillic letters of "Драйвер" take 14 bytes in
    // UTF-8 and the space one more, so "oracle" is found at 15. A search from 1 passes over the
    // "ServerId" at 0 and finds the one at 11.
    const Case cases[] = {
        {"PostgreSQL Unicode", "postgresql", 0, 0}, {"ServerId=1 serverid=2", "SERVERID", 1, 11},
        {"SERVERID", "SERVERID", 9, kNone},                                            // past the end
        {"Драйвер oracle", "ORACLE", 0, 15},        {"ДРАЙВЕР", "драйвер", 0, kNone},  // only ASCII letters fold
        {"Oracle", "Oracle in", 0, kNone},
    };
    for (const Case& c : cases) EXPECT_EQ(FindNoCase(c.text, c.part, c.from), c.found) << c.text << " / " << c.part;
}

TEST(Profile, ReadsSectionsAndKeysWithoutCase) {
    ScratchFolder folder;
    WriteWhole(folder / "a.ini",
               "head line\r\n[Driver]\r\n; a comment\r\n Driver = MERO.MSS \r\nQuoted=\"a b\"\r\n"
               "bare entry\r\n\r\n[ODBC]\r\nServer=srv\r\n");
    Profile profile = Profile::Read(folder / "a.ini");
    EXPECT_EQ(profile.Value("DRIVER", "driver"), "MERO.MSS");
    EXPECT_EQ(profile.Value("driver", "QUOTED"), "a b");
    EXPECT_EQ(profile.Value("odbc", "server"), "srv");
    EXPECT_EQ(profile.Value("ODBC", "Database"), std::nullopt);
    EXPECT_EQ(profile.Value("ODBC", "Database", "-"), "-");
    EXPECT_EQ(profile.SectionNames(), (std::vector<std::string>{"Driver", "ODBC"}));
    // Lines come back trimmed, without comments and blank lines, but with their quotes and even
    // without an equals sign; it is Value that takes the quotes off.
    EXPECT_EQ(profile.SectionLines("DRIVER"),
              (std::vector<std::string>{"Driver = MERO.MSS", "Quoted=\"a b\"", "bare entry"}));
    EXPECT_EQ(profile.SectionLines("none"), std::nullopt);
}

TEST(Profile, EditsKeepTheRestOfTheFile) {
    ScratchFolder folder;
    const std::string before = "; kept\r\n[A]\r\nx=1\r\ny = 2\r\n\r\n[B]\r\nz=3\r\n";
    WriteWhole(folder / "a.ini", before);
    Profile profile = Profile::Read(folder / "a.ini");
    // The key is matched without case but written as given here, so "y = 2" becomes "Y=20" in its
    // old place.
    profile.Set("a", "Y", "20");
    // A new key goes after the last entry of its section, ahead of the blank line; a new section,
    // as C below, goes to the end of the file.
    profile.Set("A", "w", "4");
    profile.Set("C", "v", "5");
    ASSERT_TRUE(profile.Save(folder / "a.ini"));
    EXPECT_EQ(ReadWhole(folder / "a.ini"), "; kept\r\n[A]\r\nx=1\r\nY=20\r\nw=4\r\n\r\n[B]\r\nz=3\r\n[C]\r\nv=5\r\n");
}

TEST(Profile, AFileThatIsNoProfileOrHoldsTooLongAValueReadsAsMissing) {
    ScratchFolder folder;
    // The explicit length of 11 carries the zero byte and the two after it into the string;
    // without it the text would stop after its 8 readable bytes.
    WriteWhole(folder / "binary.ini", std::string("[A]\nx=1\n\0\x01\x02", 11));
    EXPECT_EQ(Profile::Read(folder / "binary.ini").Value("A", "x"), std::nullopt);
    EXPECT_TRUE(Profile::Read(folder / "binary.ini").SectionNames().empty());
    EXPECT_EQ(Profile::Read(folder / "missing.ini").Value("A", "x"), std::nullopt);
    // One character over the limit makes the value missing, while a value of exactly the limit is
    // still read whole.
    WriteWhole(folder / "long.ini", "[A]\nlong=" + std::string(kMaxProfileValue + 1, 'v') +
                                        "\nfull=" + std::string(kMaxProfileValue, 'w') + "\n");
    Profile profile = Profile::Read(folder / "long.ini");
    EXPECT_EQ(profile.Value("A", "long"), std::nullopt);
    EXPECT_EQ(profile.Value("A", "full")->size(), kMaxProfileValue);
}

TEST(Profile, AFailedSaveKeepsTheOldFile) {
    ScratchFolder folder;
    WriteWhole(folder / "a.ini", "[A]\nx=1\n");
    Profile profile = Profile::Read(folder / "a.ini");
    profile.Set("A", "x", "2");
    EXPECT_FALSE(profile.Save(folder / "no such folder" / "a.ini"));
    // The / binds tighter than +=, so the process id is appended to the file name itself. A folder
    // of that name has to make Save fail before it touches a.ini.
    std::filesystem::create_directory(folder / "a.ini.tmp" += std::to_string(getpid()));
    EXPECT_FALSE(profile.Save(folder / "a.ini"));
    EXPECT_EQ(ReadWhole(folder / "a.ini"), "[A]\nx=1\n");
}

}  // namespace
}  // namespace velta::penrook
