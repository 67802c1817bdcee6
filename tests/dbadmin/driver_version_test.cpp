// The version check of a driver's client over driver libraries carrying the versions in question.
#include "driver_version.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "fake_system.h"
#include "odbc_testbed.h"

namespace velta::penrook {
namespace {

// Turns a version written with underscores into a library path: 3_70_0_0 gives
// libvelta_test_driver_3_70_0_0.so in the folder VELTA_TEST_DRIVERS. Each version used in a table
// row needs such a library built there.
std::string Library(const std::string& version) {
    return std::string(VELTA_TEST_DRIVERS) + "/libvelta_test_driver_" + version + ".so";
}

const std::string kReinstall = "\nНеобходимо переустановить клиента используемой СУБД.\n";
const std::string kGoOn = "Продолжение работы может привести к ошибкам. Продолжить?\n";

TEST(CheckDriverVersion, AsksOnlyBelowTheKindsEdge) {
    testbed::IsolatedOdbc odbc;
    struct Case {
        std::string driver;
        std::string version;
        int answer;
        int result;
        std::string reason;  // of the question; none when no question is asked
        // A flag of its own is needed because a driver of another kind is asked about with no
        // reason; its text then starts with kReinstall.
        bool asked;
    } cases[] = {
        {"SQL Server 3.70", "3_70_0_0", 0, 1, "", false},
        {"SQL Server 3.60", "3_60_0_0", 6, 1, "Версия клиента MS Sql Server должна быть не ниже 3.70.0.0", true},
        {"SQL Server older", "3_60_0_0", 7, 0, "Версия клиента MS Sql Server должна быть не ниже 3.70.0.0", true},
        {"Oracle 9.1.0.1", "9_1_0_1", 7, 0, "Версия клиента Oracle должна быть не ниже 9.1.0.2", true},
        {"Oracle 9.1.0.2", "9_1_0_2", 0, 1, "", false},
        {"Oracle 9.2.0.1", "9_2_0_1", 0, 1, "", false},
        {"oracle 10", "10_0_0_0", 0, 1, "", false},
        {"Other kind", "1_0_0_0", 6, 1, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        odbc.AddDriver(c.driver, Library(c.version));
        RecordedBoxes().clear();
        // Assigning replaces the queue, so the unused 0 of a row without a question cannot answer
        // the next row's box.
        BoxAnswers() = {c.answer};
        EXPECT_EQ(CheckDriverVersion(c.driver), c.result);
        std::vector<RecordedBox> boxes;
        if (c.asked) boxes.push_back({"Ошибка", c.reason + kReinstall + kGoOn, 0x14});
        EXPECT_EQ(RecordedBoxes(), boxes);
    }
}

// A refusal gives 0 after one box with flags 0x10, not the 0x14 of the question. Being listed is
// not enough: DriverList names Oracle in OraHome92, yet here it counts as not found.
TEST(CheckDriverVersion, RefusesADriverUnregisteredOrWithoutVersion) {
    testbed::IsolatedOdbc odbc;
    odbc.AddDriver("No version", "/nonexistent/driver.so");
    RecordedBoxes().clear();
    EXPECT_EQ(CheckDriverVersion("Unregistered"), 0);
    EXPECT_EQ(CheckDriverVersion("Oracle in OraHome92"), 0);
    EXPECT_EQ(CheckDriverVersion("No version"), 0);
    EXPECT_EQ(CheckDriverVersion("PostgreSQL Unicode"), 0);
    EXPECT_EQ(RecordedBoxes(),
              (std::vector<RecordedBox>{
                  {"Ошибка", "В реестре не найдена информация о драйвере 'Unregistered'." + kReinstall, 0x10},
                  {"Ошибка", "В реестре не найдена информация о драйвере 'Oracle in OraHome92'." + kReinstall, 0x10},
                  {"Ошибка",
                   "В найденном файле драйвера '/nonexistent/driver.so' нет информации о версии." + kReinstall, 0x10},
                  {"Ошибка",
                   "В найденном файле драйвера '" + std::string(VELTA_PSQL_ODBC_DRIVER) + "' нет информации о версии." +
                       kReinstall,
                   0x10}}));
}

TEST(CheckDriverVersion, ExpandsTheEnvironmentInTheLibraryPath) {
    setenv("VELTA_DRIVER_FOLDER", VELTA_TEST_DRIVERS, 1);
    EXPECT_EQ(ExpandEnvironment("%VELTA_DRIVER_FOLDER%/x.so"), std::string(VELTA_TEST_DRIVERS) + "/x.so");
    EXPECT_EQ(ExpandEnvironment("%VELTA_NO_SUCH_VARIABLE%/x.so"), "/x.so");
    // Without its closing percent sign a variable's text is dropped, although the variable is set.
    EXPECT_EQ(ExpandEnvironment("/a/%VELTA_DRIVER_FOLDER"), "/a/");
    testbed::IsolatedOdbc odbc;
    odbc.AddDriver("SQL Server here", "%VELTA_DRIVER_FOLDER%/libvelta_test_driver_3_70_0_0.so");
    RecordedBoxes().clear();
    EXPECT_EQ(CheckDriverVersion("SQL Server here"), 1);
    EXPECT_TRUE(RecordedBoxes().empty());
}

}  // namespace
}  // namespace velta::penrook
