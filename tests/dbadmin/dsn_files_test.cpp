// Data source names and DSN files.
#include "dsn_files.h"

#include <gtest/gtest.h>

#include <fstream>

#include "fake_system.h"
#include "profile.h"
#include "scratch_folder.h"

namespace velta::penrook {
namespace {

// A name is VELTA, the firm in three digits, an underscore and the CRC in eight hexadecimal
// digits. The same firm therefore gets another name when its path differs.
TEST(GetDsnName, NamesByTheCrcOfThePath) {
    struct Case {
        std::string path;
        uint8_t firm;
        std::string name;
    } cases[] = {
        {"C:\\SYS\\DOS\\", 0, "VELTA000_D45E9ABC"},
        {"C:\\SYS\\DOS\\FIRM_%03u.DSN", 1, "VELTA001_145DB310"},
        // The pattern is text: "%s%n" reaches the CRC as it stands.
        {"C:\\%s%n\\FIRM_%03u.DSN", 7, "VELTA007_6B664C4C"},
    };
    for (const Case& c : cases) {
        std::string name;
        EXPECT_EQ(GetDsnName(c.path, c.firm, name), S_OK);
        EXPECT_EQ(name, c.name) << c.path;
    }
    std::string untouched = "kept";
    // An empty path fails and leaves the output string as it was.
    EXPECT_EQ(GetDsnName("", 3, untouched), E_FAIL);
    EXPECT_EQ(untouched, "kept");
}

TEST(CreateDsnFile, WritesEachKindKeyByKeyInOrder) {
    ScratchFolder folder;
    // The folder is passed with a backslash before DOS but created by its native path. The writer
    // has to translate the separator when it opens the file, while the path it returns keeps the
    // backslash.
    const std::string dos = folder.path().string() + "\\DOS";
    std::filesystem::create_directory(folder / "DOS");
    std::string path;
    std::string name;
    ASSERT_EQ(CreateDsnFile({ServerKind::kSqlServer, "SQL Server", "srv"}, dos, 12, "velta", &path, &name), S_OK);
    EXPECT_EQ(path, dos + "\\FIRM_012.DSN");
    std::string expected;
    // For SQL Server the name is made by giving GetDsnName the pattern FIRM_%03u.DSN, not the
    // finished file name FIRM_012.DSN.
    GetDsnName(dos + "\\FIRM_%03u.DSN", 12, expected);
    EXPECT_EQ(name, expected);
    EXPECT_EQ(ReadWhole(folder / "DOS" / "FIRM_012.DSN"),
              "[DRIVER]\nDriver=MERO.MSS\nDataSource=" + name +
                  "\nServerDSN=velta\n[ODBC]\nDriver=SQL Server\nServer=srv\nDatabase=velta\n");

    // The Oracle writer names a firm by the folder alone: firm 1 of C:\SYS\DOS is VELTA001_D45E9ABC.
    std::filesystem::path cwd = std::filesystem::current_path();
    // On Linux C: is an ordinary folder name. With the scratch folder as current directory,
    // C:\SYS\DOS can be written to as a relative path, and the name can be checked against a known
    // constant.
    std::filesystem::create_directories(folder / "C:" / "SYS" / "DOS");
    std::filesystem::current_path(folder.path());
    HRESULT written =
        CreateDsnFile({ServerKind::kOracle, "Oracle in OraHome92", "orcl"}, "C:\\SYS\\DOS", 1, "schema", &path, &name);
    // The directory is restored before the next ASSERT, because a failed ASSERT leaves the test at
    // once and later tests would then run inside the scratch folder.
    std::filesystem::current_path(cwd);
    ASSERT_EQ(written, S_OK);
    EXPECT_EQ(path, "C:\\SYS\\DOS\\FIRM_001.DSN");
    EXPECT_EQ(name, "VELTA001_D45E9ABC");
    EXPECT_EQ(ReadWhole(folder / "C:" / "SYS" / "DOS" / "FIRM_001.DSN"),
              "[DRIVER]\nDriver=MERO.ORA\nDataSource=VELTA001_D45E9ABC\nServerDSN=schema\n[ODBC]\n"
              "Driver=Oracle in OraHome92\nServerName=orcl\n");

    // Firm 0 is the root: its file is ROOT.DSN, and its name is made from the folder with a
    // trailing separator. The name output may be null.
    ASSERT_EQ(CreateDsnFile({ServerKind::kSqlServer, "SQL Server", "srv"}, dos, 0, "velta", &path, nullptr), S_OK);
    EXPECT_EQ(path, dos + "\\ROOT.DSN");
    GetDsnName(dos + "\\", 0, expected);
    EXPECT_EQ(Profile::Read(folder / "DOS" / "ROOT.DSN").Value("driver", "datasource"), expected);
}

TEST(CreateDsnFile, ARewriteKeepsNoOtherKeyAndAFailedOneKeepsTheOldFile) {
    ScratchFolder folder;
    std::ofstream(folder / "ROOT.DSN") << "[DRIVER]\nDriver=MERO.MSS\nStale=1\n";
    ASSERT_EQ(
        CreateDsnFile({ServerKind::kSqlServer, "SQL Server", "srv"}, folder.path().string(), 0, "db", nullptr, nullptr),
        S_OK);
    EXPECT_EQ(Profile::Read(folder / "ROOT.DSN").Value("DRIVER", "Stale"), std::nullopt);

    const std::string before = ReadWhole(folder / "ROOT.DSN");
    // The writer puts the new text into a file named after the target with .tmp and the process
    // id. A folder of that name makes this step fail, so the old file must survive whole. The name
    // here has to follow the writer's, or the write would succeed.
    std::filesystem::path blocker = folder / "ROOT.DSN";
    blocker += ".tmp" + std::to_string(getpid());
    std::filesystem::create_directory(blocker);
    std::string path = "untouched";
    EXPECT_EQ(CreateDsnFile({ServerKind::kSqlServer, "SQL Server", "other"}, folder.path().string(), 0, "db2", &path,
                            nullptr),
              E_FAIL);
    EXPECT_EQ(ReadWhole(folder / "ROOT.DSN"), before);
    EXPECT_EQ(path, "untouched");
}

// A folder of "/" separators names each firm as the path of its file does; an empty folder is refused
// as an empty path is, and nothing is written.
TEST(CreateDsnFile, AFolderOfSlashesNamesAsItsFilesPathAndAnEmptyOneIsRefused) {
    ScratchFolder folder;
    const std::string dos = (folder / "DOS").string();
    std::filesystem::create_directory(folder / "DOS");
    for (const uint8_t firm : {uint8_t{0}, uint8_t{7}}) {
        std::string path;
        std::string name;
        ASSERT_EQ(CreateDsnFile({ServerKind::kSqlServer, "SQL Server", "srv"}, dos, firm, "velta", &path, &name), S_OK);
        EXPECT_EQ(path, dos + (firm == 0 ? "/ROOT.DSN" : "/FIRM_007.DSN"));
        std::string byPath;
        // The separator goes into the CRC, so the expected name is made with the slash that the
        // file's path has; a backslash would give another name.
        GetDsnName(firm == 0 ? dos + "/" : dos + "/FIRM_%03u.DSN", firm, byPath);
        EXPECT_EQ(name, byPath) << int{firm};
        EXPECT_EQ(Profile::Read(path).Value("DRIVER", "DataSource"), byPath);
    }

    std::string path = "untouched";
    EXPECT_EQ(CreateDsnFile({ServerKind::kSqlServer, "SQL Server", "srv"}, "", 0, "velta", &path, nullptr), E_FAIL);
    EXPECT_EQ(path, "untouched");
}

TEST(GetOracleOdbcDriver, TakesTheAlternativeOnlyForAnOraHome92ClientOf9204) {
    ScratchFolder folder;
    // The variable points the machine registry at a text file of key=value lines. It is removed at
    // the end, so that later tests do not read this test's registry.
    setenv("VELTA_MACHINE_REGISTRY", (folder / "machine").c_str(), 1);
    const std::string key = "SOFTWARE\\ORACLE\\OracleMTSRecoveryService\\Setup\\Current Version\\Version=";
    struct Case {
        std::string file;
        std::string machine;
        std::string driver;
    } cases[] = {
        {"[ODBC]\nDriver=Oracle in OraHome92\nALTDRIVER=Oracle 9204\n", key + "9.2.0.4.0\n", "Oracle 9204"},
        {"[ODBC]\nDriver=Oracle in OraHome92\nALTDRIVER=Oracle 9204\n", key + "9.2.0.1.0\n", "Oracle in OraHome92"},
        {"[ODBC]\nDriver=Oracle in OraHome92\nALTDRIVER=\n", key + "9.2.0.4.0\n", "Oracle in OraHome92"},
        {"[ODBC]\nDriver=Oracle in OraHome92\nALTDRIVER=Oracle 9204\n", "", "Oracle in OraHome92"},
        {"[ODBC]\nDriver=Oracle in OraHome10\nALTDRIVER=Oracle 9204\n", key + "9.2.0.4.0\n", "Oracle in OraHome10"},
    };
    for (const Case& c : cases) {
        std::ofstream(folder / "ROOT.DSN") << c.file;
        std::ofstream(folder / "machine") << c.machine;
        std::string driver;
        EXPECT_TRUE(GetOracleOdbcDriver((folder / "ROOT.DSN").string(), driver));
        EXPECT_EQ(driver, c.driver) << c.file << c.machine;
    }
    unsetenv("VELTA_MACHINE_REGISTRY");
}

TEST(GetOracleOdbcDriver, ADsnFileWithoutADriverIsTold) {
    ScratchFolder folder;
    RecordedBoxes().clear();
    std::ofstream(folder / "ROOT.DSN") << "[ODBC]\nServerName=orcl\n";
    std::string driver;
    EXPECT_FALSE(GetOracleOdbcDriver((folder / "ROOT.DSN").string(), driver));
    // On failure the output becomes a dash and is not left as it was, so a caller has to go by the
    // return value.
    EXPECT_EQ(driver, "-");
    EXPECT_EQ(RecordedBoxes(),
              (std::vector<RecordedBox>{{"Ошибка Velta",
                                         "Не найдено поле DRIVER в секции ODBC в ROOT.DSN\nОбратитесь к системному "
                                         "администратору",
                                         0x10}}));
}

}  // namespace
}  // namespace velta::penrook
