// The driver list and the data source dialog on the real driver manager and installer, over the
// process's own ODBC configuration.
#include "drivers.h"

#include <gtest/gtest.h>

#include "installer.h"
#include "odbc_testbed.h"
#include "profile.h"

namespace velta::penrook {
namespace {

TEST(DriverList, KeepsEveryDriverButTheExcludedInIniOrder) {
    testbed::IsolatedOdbc odbc;
    EXPECT_EQ(DriverList(""), "SQLite3#PostgreSQL Unicode#Oracle in OraHome92#SQL Server#");
    // The argument matches inside a name and without regard to case: oracle finds Oracle in
    // OraHome92, and SQL finds PostgreSQL Unicode as well.
    EXPECT_EQ(DriverList("oracle"), "Oracle in OraHome92#");
    EXPECT_EQ(DriverList("SQL"), "SQLite3#PostgreSQL Unicode#SQL Server#");
    EXPECT_EQ(DriverList("nothing like it"), "");
}

TEST(DriverList, TakesAtMostAHundredNames) {
    testbed::IsolatedOdbc odbc;
    for (int i = 0; i < 120; ++i) odbc.AddDriver("Extra " + std::to_string(100 + i), "");
    std::string list = DriverList("Extra");
    // The limit of 100 applies before the filter. Seven entries stand ahead of the extras and use
    // up places without matching, so 93 of the 120 extras are returned.
    EXPECT_EQ(std::count(list.begin(), list.end(), '#'), 100 - 7);
    EXPECT_EQ(list.substr(0, 10), "Extra 100#");
}

TEST(DriverList, IsEmptyWithoutTheInstaller) {
    testbed::IsolatedOdbc odbc;
    UseInstallerLibrary("libvelta-no-such-installer.so");
    EXPECT_EQ(DriverList(""), "");
    EXPECT_FALSE(ShowDsnDialog(nullptr, "SQLite3", "DSN=velta_sqlite\0\0"));
}

TEST(ShowDsnDialog, AddsASystemDataSourceThroughTheProjectsSetup) {
    testbed::IsolatedOdbc odbc;
    // The attributes are key=value strings, each ended by a zero byte, with an empty string
    // closing the list. The array keeps the inner zeros; a std::string built from the literal
    // would stop at the first.
    const char attributes[] = "DSN=velta_sqlite\0Database=/tmp/velta.db\0\0";
    ASSERT_TRUE(ShowDsnDialog(nullptr, "SQLite3", attributes));
    Profile system = Profile::Read(odbc.SystemDataSourceIni());
    EXPECT_EQ(system.Value("velta_sqlite", "Driver"), "SQLite3");
    EXPECT_EQ(system.Value("velta_sqlite", "Database"), "/tmp/velta.db");
    // The source belongs to the system file; the user's file must not get a copy.
    EXPECT_EQ(Profile::Read(odbc.DataSourceIni()).Value("velta_sqlite", "Driver"), std::nullopt);
}

TEST(ProjectSetup, AddsConfiguresAndRemovesAUserDataSource) {
    testbed::IsolatedOdbc odbc;
    // The requests 1, 2 and 3 are the installer's add, configure and remove for a user data
    // source.
    ASSERT_TRUE(ConfigDataSource(nullptr, 1, "SQLite3", "DSN=velta_user\0Database=/tmp/a.db\0\0"));
    EXPECT_EQ(Profile::Read(odbc.DataSourceIni()).Value("velta_user", "Database"), "/tmp/a.db");
    ASSERT_TRUE(ConfigDataSource(nullptr, 2, "SQLite3", "DSN=velta_user\0Database=/tmp/b.db\0Timeout=5\0\0"));
    Profile configured = Profile::Read(odbc.DataSourceIni());
    EXPECT_EQ(configured.Value("velta_user", "Database"), "/tmp/b.db");
    EXPECT_EQ(configured.Value("velta_user", "Timeout"), "5");
    ASSERT_TRUE(ConfigDataSource(nullptr, 3, "SQLite3", "DSN=velta_user\0\0"));
    // Removal needs just the name and takes away the whole section, not merely its values.
    EXPECT_EQ(Profile::Read(odbc.DataSourceIni()).SectionLines("velta_user"), std::nullopt);
    EXPECT_FALSE(ConfigDataSource(nullptr, 1, "SQLite3", "Database=/tmp/a.db\0\0"));
}

TEST(ShowDsnDialog, FailsWithTheSetupDebianShips) {
    testbed::IsolatedOdbc odbc;
    // Here the driver library is registered as its own setup library. The dialog then has to
    // report failure and leave no entry in the system file.
    odbc.AddDriver("SQLite3 as shipped", VELTA_SQLITE_ODBC_DRIVER, VELTA_SQLITE_ODBC_DRIVER);
    const char attributes[] = "DSN=velta_shipped\0Database=/tmp/velta.db\0\0";
    EXPECT_FALSE(ShowDsnDialog(nullptr, "SQLite3 as shipped", attributes));
    EXPECT_EQ(Profile::Read(odbc.SystemDataSourceIni()).Value("velta_shipped", "Database"), std::nullopt);
}

}  // namespace
}  // namespace velta::penrook
