// Windows paths found without case, patterns, and the user's private folder.
#include "paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "scratch_folder.h"

namespace velta::penrook {
namespace {

// Checks how paths written the Windows way are found on a file system that tells case apart, and
// which private folder is chosen under TMPDIR. ResolvePath and MatchFiles replace what was typed
// by the names really on disk. PrivateFolder gives a folder named after the user id, or a
// different one when that name cannot be used.
TEST(ResolvePath, FindsEachComponentWithoutCase) {
    ScratchFolder folder;
    std::filesystem::create_directories(folder / "DOS");
    std::ofstream(folder / "DOS" / "ROOT.DSN") << "";
    std::ofstream(folder / "DOS" / "firm_001.dsn") << "";
    const std::string root = folder.path().string();
    // A component not on disk stays as written: \Dos\new.dsn becomes DOS/new.dsn, with the folder
    // corrected and the file name kept.
    struct Case {
        std::string written;
        std::filesystem::path found;
    } cases[] = {
        {root + "\\Dos\\root.dsn", folder / "DOS" / "ROOT.DSN"},
        {root + "/dos/Root.Dsn", folder / "DOS" / "ROOT.DSN"},
        {root + "\\DOS\\FIRM_001.DSN", folder / "DOS" / "firm_001.dsn"},
        {root + "\\Dos\\new.dsn", folder / "DOS" / "new.dsn"},
        {root + "\\Missing\\file", folder / "Missing" / "file"},
    };
    for (const Case& c : cases) EXPECT_EQ(ResolvePath(c.written), c.found) << c.written;
}

TEST(MatchFiles, MatchesAPatternWithoutCase) {
    ScratchFolder folder;
    std::filesystem::create_directories(folder / "Dat");
    for (const char* name : {"MDBASES.DT", "sdbdcl.dt", "notes.txt"}) std::ofstream(folder / "Dat" / name) << "";
    // The comparison fixes the order of the matches as well as their names.
    EXPECT_EQ(MatchFiles(folder.path().string() + "\\DAT\\*.dt"),
              (std::vector<std::filesystem::path>{folder / "Dat" / "MDBASES.DT", folder / "Dat" / "sdbdcl.dt"}));
    // A folder that does not exist gives no matches and no error.
    EXPECT_TRUE(MatchFiles(folder.path().string() + "\\none\\*.dt").empty());
}

class PrivateFolderTest : public testing::Test {
protected:
    void SetUp() override { setenv("TMPDIR", folder_.path().c_str(), 1); }
    void TearDown() override { unsetenv("TMPDIR"); }
    std::filesystem::path Own() const { return folder_ / ("velta-" + std::to_string(getuid())); }
    ScratchFolder folder_;
};

TEST_F(PrivateFolderTest, IsTheUsersOwnClosedFolder) {
    std::filesystem::path made = PrivateFolder();
    EXPECT_EQ(made, Own());
    struct stat info {};
    // lstat does not follow links, so the mode checked is that of the entry itself.
    ASSERT_EQ(lstat(made.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(PrivateFolder(), made);
    // A slash at the end of TMPDIR must not produce a second spelling of the same folder.
    setenv("TMPDIR", (folder_.path().string() + "/").c_str(), 1);
    EXPECT_EQ(PrivateFolder(), made);
}

TEST_F(PrivateFolderTest, AnotherIsMadeWhenTheNameIsOpenToOthersOrNoFolder) {
    std::filesystem::create_directory(Own());
    // The mode is set separately because the umask would reduce the one given at creation.
    chmod(Own().c_str(), 0777);
    std::filesystem::path instead = PrivateFolder();
    EXPECT_NE(instead, Own());
    EXPECT_EQ(instead.parent_path(), folder_.path());
    struct stat info {};
    ASSERT_EQ(lstat(instead.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    std::filesystem::remove(Own());
    // The link leads to a real folder of the same user, yet it is refused because the name itself
    // is not a folder.
    std::filesystem::create_directory_symlink(folder_.path(), Own());
    EXPECT_NE(PrivateFolder(), Own());
}

}  // namespace
}  // namespace velta::penrook
