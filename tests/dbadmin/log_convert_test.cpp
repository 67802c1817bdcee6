// The conversion with logging over a stand-in starter that the copy list brings into the station.
#include "log_convert.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "copy_list.h"
#include "fake_system.h"
#include "scratch_folder.h"

namespace velta::penrook {
namespace {

// Runs the logged conversion on a scratch tree and checks what it leaves on disk. DORNCPY.INI in
// the root names the files to copy, the station under TMPDIR receives them, and the starter copied
// there is then run and records its arguments in ARGV.TXT. The answer is 0 when that run leaves
// its success marker and 1 when it does not. Message boxes are collected in RecordedBoxes, which
// the tests share, so it is emptied before each use. The last test covers CopyIfChanged alone,
// without this fixture.
class LoggedConversion : public testing::Test {
protected:
    void SetUp() override {
        // The tests compare the whole list of boxes, so one left by an earlier test would fail
        // them.
        RecordedBoxes().clear();
        std::filesystem::create_directories(folder_ / "tmp");
        // Station() rebuilds its path from this folder: for user id 1000 it is
        // tmp/velta-1000/STATION. The two must change together.
        setenv("TMPDIR", (folder_ / "tmp").c_str(), 1);
        std::filesystem::create_directories(Root() / "WMERO" / "BIN");
        std::filesystem::create_directories(Root() / "Dos");
        std::ofstream(Root() / "WMERO" / "BIN" / "vaskirna.so") << "module";
        // The folder is named Dos on disk while the list says FROM=DOS, so the ordinary run also
        // depends on folders being found without case.
        std::filesystem::copy_file(VELTA_STANDIN_STARTER, Root() / "Dos" / "xqwstart.exe");
        // The WMERO section gives neither FROM nor TO, yet its module is expected in WMERO/BIN of
        // the station: that section has folders of its own. The DOS section has to name both.
        CopyList("[WMERO]\r\n1=vaskirna.so\r\n[DOS]\r\nFROM=DOS\r\nTO=DOS\r\nstarter=xqwstart.exe\r\n");
    }
    // The environment belongs to the whole process, so a value left here would send later tests to
    // this test's folder.
    void TearDown() override { unsetenv("TMPDIR"); }

    std::filesystem::path Root() const { return folder_ / "root"; }
    std::filesystem::path Station() const {
        return folder_ / "tmp" / ("velta-" + std::to_string(getuid())) / "STATION";
    }
    // Opening the file truncates it, so a second call replaces the list SetUp wrote. Streaming a
    // std::string writes its full length, which lets a list hold a zero byte.
    void CopyList(const std::string& text) const { std::ofstream(Root() / "DORNCPY.INI", std::ios::binary) << text; }

    ScratchFolder folder_;
};

TEST_F(LoggedConversion, PreparesTheStationAndRunsItsStarter) {
    EXPECT_EQ(RunLoggedConversion("vaskirna", Root().string(), {7, 12, 0, 3}), 0);
    const std::string root = Root().string();
    const std::string station = Station().string();
    // QZSRV, QZSYS and QZHLP point to the root, while QZLOC, SYSREP and REPORTDIR point to the
    // station. Lines end in CR LF here, whereas OLDVER.DAT below has a bare LF.
    EXPECT_EQ(ReadWhole(Station() / "WMERO" / "INI_N" / "MERO.CFG"),
              "ECHO          OFF\r\n"
              "CTLG QZSRV    " +
                  root +
                  "\r\n"
                  "CTLG QZLOC    " +
                  station +
                  "\r\n"
                  "CTLG QZSYS    " +
                  root +
                  "\r\n"
                  "CTLG QZHLP    " +
                  root +
                  "\r\n"
                  "CTLG SYSREP   " +
                  station +
                  "\r\n"
                  "CTLG SYSHELP  QZSYS:WMERO\\HELP\r\n"
                  "CTLG SYSTEMP  QZLOC:WMERO\\TEMP\r\n"
                  "CTLG SYSSAVE  SYSTEMP\r\n"
                  "REPORTDIR     " +
                  station +
                  "\r\n"
                  "STATION       1\r\n"
                  "DATEDELIM     /\r\n"
                  "DATELIMIT     30\r\n"
                  "TIMEMSG       ON\r\n");
    // The four version numbers keep the order of the argument, one to a line, and the zero is
    // written like the others.
    EXPECT_EQ(ReadWhole(Station() / "OLDVER.DAT"), "7\n12\n0\n3\n");
    EXPECT_EQ(ReadWhole(Station() / "ARGV.TXT"), "-nmm\nvaskirna\n" + station + "/WMERO/INI_N\n-u:adm\n");
    EXPECT_EQ(ReadWhole(Station() / "WMERO" / "BIN" / "vaskirna.so"), "module");
    // WMERO/TEMP is the folder that the SYSTEMP line of MERO.CFG names. The others are created
    // although the copy list mentions none of them.
    for (const char* made : {"DAT", "DLL", "CRYPT", "TMP", "WIN", "WMERO/TEMP"}) {
        EXPECT_TRUE(std::filesystem::is_directory(Station() / made)) << made;
    }
    EXPECT_TRUE(RecordedBoxes().empty());
}

// The first run succeeds and leaves its marker in the same station. The second must not take that
// marker for its own, so it has to be deleted before the start. ARGV.TXT naming tremol proves that
// the starter did run again and that the 1 comes from the absent marker, not from a failed start.
TEST_F(LoggedConversion, AnswersOneWithoutTheMarkerEvenWhenAnEarlierRunLeftOne) {
    ASSERT_EQ(RunLoggedConversion("vaskirna", Root().string(), {1, 2, 3, 4}), 0);
    EXPECT_EQ(RunLoggedConversion("tremol", Root().string(), {1, 2, 3, 4}), 1);
    EXPECT_EQ(ReadWhole(Station() / "ARGV.TXT"), "-nmm\ntremol\n" + Station().string() + "/WMERO/INI_N\n-u:adm\n");
}

TEST_F(LoggedConversion, AMarkerThatCannotBeDeletedEndsBeforeTheStart) {
    // A folder with something in it cannot be removed like a plain file, so the marker's name
    // stays taken.
    std::filesystem::create_directories(Station() / "SUCCESS.DAT" / "held");
    // Mode 0700 makes the parent count as the user's own closed folder. Otherwise the station
    // could be made elsewhere and the blocked marker would never be met.
    chmod(Station().parent_path().c_str(), 0700);
    EXPECT_EQ(RunLoggedConversion("vaskirna", Root().string(), {1, 2, 3, 4}), 1);
    EXPECT_FALSE(std::filesystem::exists(Station() / "ARGV.TXT"));
}

// The root still holds xqwstart.exe, but this list does not copy it. The answer 1 shows that the
// starter is run from the station and not from the root.
TEST_F(LoggedConversion, AStarterThatIsMissingAnswersOne) {
    CopyList("[WMERO]\r\n1=vaskirna.so\r\n");
    EXPECT_EQ(RunLoggedConversion("vaskirna", Root().string(), {1, 2, 3, 4}), 1);
}

TEST_F(LoggedConversion, TheStationIsNeverInAFolderOpenToOthers) {
    const std::filesystem::path open = Station().parent_path();
    // STATION/DOS exists beforehand, so a copy into the open folder would have somewhere to land.
    // The result 0 with nothing found there means that the station was made in another place.
    std::filesystem::create_directories(open / "STATION" / "DOS");
    chmod(open.c_str(), 0777);
    EXPECT_EQ(RunLoggedConversion("vaskirna", Root().string(), {1, 2, 3, 4}), 0);
    EXPECT_FALSE(std::filesystem::exists(open / "STATION" / "ARGV.TXT"));
    EXPECT_FALSE(std::filesystem::exists(open / "STATION" / "DOS" / "xqwstart.exe"));
}

TEST_F(LoggedConversion, CopiesByTheRulesOfTheList) {
    std::ofstream(Root() / "Dos" / "a.txt") << "a";
    std::ofstream(Root() / "Dos" / "b.txt") << "b";
    const std::string root = Root().string();
    const std::string station = Station().string();
    const std::string unsafe = "Не удается скопировать\nисходный файл: ";
    // One row for each rule, with the files then expected in the station, the boxes shown and the
    // answer. A skipped or refused entry still answers 0; kCopyListEmpty is for a list in which no
    // section is found. The last row gives its length, 5, because the zero byte after [A] would
    // otherwise end the string.
    struct Case {
        const char* rule;
        std::string list;
        std::vector<std::string> copied;
        std::vector<RecordedBox> boxes;
        int result = 0;
    } cases[] = {
        {"FROM without TO copies nothing", "[A]\nFROM=DOS\n1=a.txt\n", {}, {}},
        {"an entry without = is skipped", "[A]\nFROM=DOS\nTO=DOS\na.txt\n2=b.txt\n", {"DOS/b.txt"}, {}},
        {"an empty section ends the walk", "[A]\n[B]\nFROM=DOS\nTO=DOS\n1=a.txt\n", {}, {}},
        {"keys without case", "[A]\nfrom=DOS\nTo=DOS\n1=a.txt\n", {"DOS/a.txt"}, {}},
        {"a missing source is told",
         "[A]\nFROM=DOS\nTO=DOS\n1=none.txt\n2=a.txt\n",
         {"DOS/a.txt"},
         {{"Warning", "Source file not found\n" + root + "/DOS/none.txt", 0x30}}},
        {"an absolute name copies nothing",
         "[A]\nFROM=DOS\nTO=DOS\n1=/etc/hostname\n",
         {},
         {{"Warning", unsafe + root + "/DOS//etc/hostname\n результрующий файл: " + station + "/DOS//etc/hostname",
           0x30}}},
        {"a folder climbing out copies nothing",
         "[A]\nFROM=DOS\nTO=..\\..\\escape\n1=a.txt\n",
         {},
         {{"Warning", unsafe + root + "/DOS/a.txt\n результрующий файл: " + station + "/..\\..\\escape/a.txt", 0x30}}},
        {"no sections", "no sections at all\n", {}, {}, kCopyListEmpty},
        {"no profile", std::string("[A]\0\x01", 5), {}, {}, kCopyListEmpty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Each row starts from an empty station with just its two target folders, so files copied
        // for an earlier row cannot count for this one.
        std::filesystem::remove_all(Station());
        std::filesystem::create_directories(Station() / "DOS");
        std::filesystem::create_directories(Station() / "WMERO" / "BIN");
        RecordedBoxes().clear();
        CopyList(c.list);
        EXPECT_EQ(CopyListedFiles(root, station), c.result);
        std::vector<std::string> copied;
        // The iterator promises no order. The plain comparison below holds because no row expects
        // more than one file; a row with two would need sorting first.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Station())) {
            if (entry.is_regular_file()) copied.push_back(entry.path().lexically_relative(Station()).string());
        }
        EXPECT_EQ(copied, c.copied);
        EXPECT_EQ(RecordedBoxes(), c.boxes);
        EXPECT_FALSE(std::filesystem::exists(folder_ / "escape"));
    }
}

TEST_F(LoggedConversion, AMissingListIsToldAndTheRunGoesOn) {
    std::filesystem::remove(Root() / "DORNCPY.INI");
    // The station does not exist yet at this point: the missing list is reported whatever the
    // state of the target.
    EXPECT_EQ(CopyListedFiles(Root().string(), Station().string()), kCopyListMissing);
    EXPECT_EQ(RecordedBoxes(),
              (std::vector<RecordedBox>{{"Error",
                                         "Неудается найти файл dorncpy.ini. Убедитесь что это файл "
                                         "находится в корневом каталоге серверной части системы Velta.",
                                         0x10}}));
    // With no list nothing is copied, so the station has no starter and the whole run answers 1.
    EXPECT_EQ(RunLoggedConversion("vaskirna", Root().string(), {1, 2, 3, 4}), 1);
}

TEST(CopyIfChanged, CopiesOnlyWhatChangedByMoreThanAThousandUnits) {
    ScratchFolder folder;
    std::ofstream(folder / "source") << "new";
    ASSERT_TRUE(CopyIfChanged((folder / "source").string(), (folder / "copy").string()));
    EXPECT_EQ(ReadWhole(folder / "copy"), "new");
    std::ofstream(folder / "copy") << "kept";
    auto time = std::filesystem::last_write_time(folder / "source");
    // A unit is 100 nanoseconds, so 100 microseconds are exactly 1000 units, which still counts as
    // unchanged. The 101 microseconds further down are 1010 units and cause a copy. One difference
    // is ahead of the source and the other behind it, so an older copy is replaced too.
    std::filesystem::last_write_time(folder / "copy", time + std::chrono::microseconds(100));
    ASSERT_TRUE(CopyIfChanged((folder / "source").string(), (folder / "copy").string()));
    EXPECT_EQ(ReadWhole(folder / "copy"), "kept");
    std::filesystem::last_write_time(folder / "copy", time - std::chrono::microseconds(101));
    ASSERT_TRUE(CopyIfChanged((folder / "source").string(), (folder / "copy").string()));
    EXPECT_EQ(ReadWhole(folder / "copy"), "new");
    // A missing source answers false.
    EXPECT_FALSE(CopyIfChanged((folder / "none").string(), (folder / "copy").string()));
}

}  // namespace
}  // namespace velta::penrook
