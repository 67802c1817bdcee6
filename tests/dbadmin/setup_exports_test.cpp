// The S exports of Penrook.so as an installation program calls them, on the test bed's PostgreSQL
// through the compatibility schema; what PostgreSQL cannot run is checked in the driver manager's
// trace and in the diagnostics it answers.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "loaded_penrook.h"
#include "profile.h"
#include "setup_bed.h"
#include "velta/abi/com.h"

namespace velta::penrook {
namespace {

using Status = uint32_t;
// These are the standard COM codes E_FAIL, E_NOINTERFACE, E_INVALIDARG and E_NOTIMPL, written as
// unsigned values so that they compare directly with Status.
constexpr Status kFail = 0x80004005u;
constexpr Status kNoInterface = 0x80004002u;
constexpr Status kInvalidArg = 0x80070057u;
constexpr Status kNotImpl = 0x80004001u;

// Each helper looks an export up by name and calls it through the signature given there, which the
// compiler cannot check against the library. A test normally runs Init, then Login, then
// operations. The exports take no object handle: they work on the one live object that the last
// successful SInit made.
class SetupExports : public LoadedPenrook {
protected:
    Status Init(const char* kind, const char* driver = kPostgresDriver) {
        // Oracle's data sources name the server as psqlODBC reads it (ServerName): the bed's host.
        return Export<HRESULT(const char*, const char*, const char*)>("SInit")(kind, bed_.server().host.c_str(),
                                                                               driver);
    }
    Status Login() {
        return Export<HRESULT(const char*, const char*)>("SSetLogin")(bed_.server().user.c_str(),
                                                                      bed_.server().password.c_str());
    }
    Status Start(const char* kind) {
        Status init = Init(kind);
        // A failed Init is returned as it is, without a login, so a test sees the first status
        // that went wrong.
        return init != 0 ? init : Login();
    }
    std::string LastError() {
        // The preset text makes an export that writes nothing show up as "unchanged" instead of as
        // random bytes.
        char text[4096] = "unchanged";
        Export<HRESULT(char*, int)>("SLastErrorText")(text, sizeof text);
        return text;
    }
    Status List(const char* name, std::string& list, int kind = -1) {
        // The export is told no size, so this buffer must hold the full 4096 bytes that the
        // library counts on. A negative kind selects the form without a second argument, as
        // SGetDBList has it.
        char out[4096] = "unchanged";
        Status status = kind < 0 ? Export<HRESULT(char*)>(name)(out) : Export<HRESULT(char*, int)>(name)(out, kind);
        list = out;
        return status;
    }
    Status IsUserPresent(const char* user, int& present) {
        // -1 is neither of the real answers 0 and 1, so a result that was never written can be
        // told apart.
        present = -1;
        return Export<HRESULT(const char*, const char*, int*)>("SIsUserPresent")(nullptr, user, &present);
    }

    SetupBed bed_;
};

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_F(SetupExports, InitMakesAnEnvironmentOfOdbcTwoAndNoConnectionOfAKnownKindOnly) {
    size_t mark = bed_.Mark();
    // The kind is given in lower case here and in upper case elsewhere, and both are accepted.
    EXPECT_EQ(Init("mero.mss"), 0u);
    auto records = bed_.RecordsSince(mark);
    auto version = CallsOf(records, "SQLSetEnvAttr");
    ASSERT_EQ(version.size(), 1u);
    EXPECT_EQ(version[0].fields["Value"], "0x2");
    // SInit only prepares the environment. The connection is opened later, by the first operation
    // that needs one.
    EXPECT_TRUE(CallsOf(records, "SQLConnect").empty());
    // An unknown kind makes nothing and leaves the first object working.
    EXPECT_EQ(Init("MERO.PG"), kNoInterface);
    // Login and a user lookup succeed after the refused Init, which shows that the first object
    // was not replaced.
    EXPECT_EQ(Login(), 0u);
    int present = -1;
    EXPECT_EQ(IsUserPresent(bed_.server().user.c_str(), present), 0u);
    EXPECT_EQ(present, 1);
}

TEST_F(SetupExports, SecondInitEndsTheFirstObjectAndItsConnection) {
    ASSERT_EQ(Start("MERO.MSS"), 0u);
    int present = -1;
    // This lookup is here for its side effect: it opens the connection that the second Init must
    // then close. Without it there would be no SQLDisconnect to count.
    ASSERT_EQ(IsUserPresent("nobody", present), 0u);
    EXPECT_EQ(present, 0);
    size_t mark = bed_.Mark();
    ASSERT_EQ(Init("MERO.ORA"), 0u);
    EXPECT_EQ(CallsOf(bed_.RecordsSince(mark), "SQLDisconnect").size(), 1u);
    // The second object is live, so ending it succeeds.
    EXPECT_EQ(Export<HRESULT()>("STerm")(), 0u);
}

// No SInit runs in this test. Both output variables start with recognisable values, and they are
// compared after the whole series, so a write by one of the calls above would show.
TEST_F(SetupExports, WithoutALiveObjectAnswerFailAndWriteNothing) {
    char out[64] = "unchanged";
    int value = 7;
    EXPECT_EQ(Export<HRESULT()>("STerm")(), kFail);
    EXPECT_EQ(Export<HRESULT(const char*, const char*)>("SSetLogin")("a", "b"), kFail);
    EXPECT_EQ(Export<HRESULT(char*)>("SGetDBList")(out), kFail);
    EXPECT_EQ(Export<HRESULT(char*, int)>("SGetTSList")(out, 1), kFail);
    EXPECT_EQ(Export<HRESULT(const char*, const char*, const char*)>("SCreateDB")("a", "b", "c"), kFail);
    EXPECT_EQ(Export<HRESULT(char*)>("SCreateDBLite")(out), kFail);
    EXPECT_EQ(Export<HRESULT(char*, char*)>("SGetBaseFilePath")(out, out), kFail);
    EXPECT_EQ(Export<HRESULT(const char*, const char*, const char*)>("SCreateODBCDataSource")("a", "b", "c"), kFail);
    EXPECT_EQ(Export<HRESULT(const char*, int, char*)>("SGetODBCDSNName")("C:\\SYS\\DOS\\", 0, out), kFail);
    EXPECT_EQ(Export<HRESULT(const char*, int, const char*)>("SCreateDSNFile")("dos", 0, "velta"), kFail);
    EXPECT_EQ(Export<HRESULT(void*, int*)>("SGetIsBaseSecurity")(nullptr, &value), kFail);
    EXPECT_EQ(Export<HRESULT(const char*, const char*, const char*)>("SCreateUser")(nullptr, "a", "b"), kFail);
    EXPECT_EQ(Export<HRESULT(const char*, const char*)>("SRefreshUser")(nullptr, "a"), kFail);
    EXPECT_EQ(Export<HRESULT(const char*, const char*)>("SDropUser")(nullptr, "a"), kFail);
    EXPECT_EQ(Export<HRESULT(const char*, const char*, int*)>("SIsUserPresent")(nullptr, "a", &value), kFail);
    EXPECT_STREQ(out, "unchanged");
    EXPECT_EQ(value, 7);
    // This call comes after the comparison above because it does write: with no object it still
    // fails, but it leaves an empty string in the buffer.
    EXPECT_EQ(Export<HRESULT(char*, int)>("SLastErrorText")(out, sizeof out), kFail);
    EXPECT_STREQ(out, "");
    EXPECT_FALSE(std::filesystem::exists("dos/ROOT.DSN"));
}

TEST_F(SetupExports, DataSourceIsAddedForTheUserAndAnotherProgramsSystemOneIsKept) {
    // The same name is registered system-wide with another driver first, so the test can tell
    // which of the two configuration files the export changes.
    std::ofstream(bed_.odbc().SystemDataSourceIni(), std::ios::app) << "[APPDSN]\nDriver=SQLite3\nDatabase=/x.db\n";
    ASSERT_EQ(Init("MERO.MSS"), 0u);
    EXPECT_EQ(
        Export<HRESULT(const char*, const char*, const char*)>("SCreateODBCDataSource")("APPDSN", "velta1", nullptr),
        0u);
    Profile user = Profile::Read(bed_.odbc().DataSourceIni());
    EXPECT_EQ(user.Value("APPDSN", "Driver"), kPostgresDriver);
    // For SQL Server the host goes under "Server" and the second argument under "Database". The
    // Oracle kind writes "ServerName" and no database, as the next test shows.
    EXPECT_EQ(user.Value("APPDSN", "Server"), bed_.server().host);
    EXPECT_EQ(user.Value("APPDSN", "Database"), "velta1");
    Profile system = Profile::Read(bed_.odbc().SystemDataSourceIni());
    EXPECT_EQ(system.Value("APPDSN", "Driver"), "SQLite3");
    EXPECT_EQ(system.Value("APPDSN", "Database"), "/x.db");
}

TEST_F(SetupExports, ExistingUserDataSourceIsConfiguredKeepingItsOtherKeys) {
    std::ofstream(bed_.odbc().DataSourceIni(), std::ios::app)
        << "[APPDSN]\nDriver=" << kPostgresDriver << "\nServerName=old\nPort=6000\n";
    ASSERT_EQ(Init("MERO.ORA"), 0u);
    EXPECT_EQ(
        Export<HRESULT(const char*, const char*, const char*)>("SCreateODBCDataSource")("APPDSN", "ignored", nullptr),
        0u);
    Profile user = Profile::Read(bed_.odbc().DataSourceIni());
    // Only the server name is replaced, from "old" to the bed's host. Port is not a key the export
    // sets, so 6000 survives, and the second argument leaves no Database entry.
    EXPECT_EQ(user.Value("APPDSN", "ServerName"), bed_.server().host);
    EXPECT_EQ(user.Value("APPDSN", "Port"), "6000");
    EXPECT_EQ(user.Value("APPDSN", "Database"), std::nullopt);
}

TEST_F(SetupExports, DriverWithoutASetupLibraryFailsWithTheInstallersText) {
    // The driver itself is the working psqlODBC library and only its registration differs. SInit
    // therefore still succeeds, and the failure appears first when the data source is configured.
    bed_.odbc().AddDriver("Bare PostgreSQL", VELTA_PSQL_ODBC_DRIVER);
    ASSERT_EQ(Init("MERO.MSS", "Bare PostgreSQL"), 0u);
    EXPECT_EQ(
        Export<HRESULT(const char*, const char*, const char*)>("SCreateODBCDataSource")("APPDSN", "velta1", nullptr),
        kFail);
    EXPECT_EQ(LastError(), "Ошибка конфигурирования источника 1\nGeneral installer error");
}

TEST_F(SetupExports, DbListOfSqlServerFailsWithTheServersDiagnostics) {
    ASSERT_EQ(Start("MERO.MSS"), 0u);
    std::string list;
    // PostgreSQL does not know EXEC, so the query is refused. The list comes back as an empty
    // string instead of keeping the old buffer content.
    EXPECT_EQ(List("SGetDBList", list), kFail);
    EXPECT_EQ(list, "");
    // For SQL Server the message comes first and the code line last. The Oracle kind records them
    // the other way round.
    EXPECT_EQ(LastError(),
              "ERROR: syntax error at or near \"EXEC\";\nError while executing the query\nКод ошибки 1, SQLState "
              "42601");
    // The buffer of a size of 10 takes the first 9 bytes; a size of 0 nothing.
    char cut[10];
    EXPECT_EQ(Export<HRESULT(char*, int)>("SLastErrorText")(cut, sizeof cut), 0u);
    EXPECT_STREQ(cut, "ERROR: sy");
    char untouched[4] = "abc";
    EXPECT_EQ(Export<HRESULT(char*, int)>("SLastErrorText")(untouched, 0), 0u);
    EXPECT_STREQ(untouched, "abc");
}

TEST_F(SetupExports, OracleDropUserRecordsEveryDiagnosticWithItsCodeFirst) {
    ASSERT_EQ(Start("MERO.ORA"), 0u);
    size_t mark = bed_.Mark();
    EXPECT_EQ(Export<HRESULT(const char*, const char*)>("SDropUser")(nullptr, "velta1"), kFail);
    // The name is put in upper case and quoted, so "velta1" becomes "VELTA1".
    EXPECT_EQ(bed_.StatementsSince(mark), std::vector<std::string>{"DROP USER \"VELTA1\" CASCADE"});
    // The record begins with a line break and the code line, and the message follows after a
    // space.
    EXPECT_EQ(LastError(),
              "\nКод ошибки 1, SQLState 42601\n ERROR: syntax error at or near \"CASCADE\";\nError while executing "
              "the query");
}

TEST_F(SetupExports, UsersAreFoundInTheServersDictionaryOfEitherKind) {
    bed_.ResetOracle();
    bed_.Sql("insert into compat.ora_users values ('VELTA1', 'USERS', 'OPEN')");
    ASSERT_EQ(Start("MERO.ORA"), 0u);
    int present = -1;
    // The table holds VELTA1 and the lookup is given velta1: the Oracle kind raises the name to
    // upper case before it compares.
    EXPECT_EQ(IsUserPresent("velta1", present), 0u);
    EXPECT_EQ(present, 1);
    EXPECT_EQ(IsUserPresent("velta2", present), 0u);
    EXPECT_EQ(present, 0);
    // Starting the other kind replaces the Oracle object, so the lookups below go to a different
    // dictionary.
    ASSERT_EQ(Start("MERO.MSS"), 0u);
    EXPECT_EQ(IsUserPresent(bed_.server().user.c_str(), present), 0u);
    EXPECT_EQ(present, 1);
    // VELTA1 is still in the Oracle table, and the answer 0 shows that the SQL Server kind does
    // not look there.
    EXPECT_EQ(IsUserPresent("VELTA1", present), 0u);
    EXPECT_EQ(present, 0);
}

TEST_F(SetupExports, OracleListsOpenSchemasAndTablespacesByName) {
    bed_.ResetOracle();
    // Each extra row is there to be left out: SYS and C for their tablespaces SYSTEM and SYSAUX, D
    // for being locked, and OLD for being offline. B is inserted before A so that the sorting
    // shows.
    bed_.Sql(
        "insert into compat.ora_users values ('B', 'USERS', 'OPEN'), ('A', 'DATA', 'OPEN'), "
        "('SYS', 'SYSTEM', 'OPEN'), ('C', 'SYSAUX', 'OPEN'), ('D', 'USERS', 'LOCKED'); "
        "insert into compat.ora_tablespaces values ('USERS', 'ONLINE', 'PERMANENT'), "
        "('DATA', 'ONLINE', 'PERMANENT'), ('OLD', 'OFFLINE', 'PERMANENT'), ('TEMP', 'ONLINE', 'TEMPORARY')");
    ASSERT_EQ(Start("MERO.ORA"), 0u);
    std::string list;
    EXPECT_EQ(List("SGetDBList", list), 0u);
    // Every name is followed by "#", the last one included.
    EXPECT_EQ(list, "A#B#");
    // Kind 1 selects the permanent tablespaces and kind 0 the temporary ones.
    EXPECT_EQ(List("SGetTSList", list, 1), 0u);
    EXPECT_EQ(list, "DATA#USERS#");
    EXPECT_EQ(List("SGetTSList", list, 0), 0u);
    EXPECT_EQ(list, "TEMP#");
}

TEST_F(SetupExports, ListOverTheBufferFailsEmptyWithItsOwnError) {
    bed_.ResetOracle();
    // Each name is 6 + 43 = 49 characters, 50 with its "#". 81 names take 4050 bytes and fit in
    // 4096, while 82 would take 4100.
    bed_.Sql(
        "insert into compat.ora_users select 'VELTA_' || lpad(n::text, 43, '0'), 'USERS', 'OPEN' "
        "from generate_series(1, 81) n");
    ASSERT_EQ(Start("MERO.ORA"), 0u);
    std::string list;
    EXPECT_EQ(List("SGetDBList", list), 0u);
    EXPECT_EQ(list.size(), 81u * 50u);
    bed_.Sql("insert into compat.ora_users values ('VELTA_' || lpad('82', 43, '0'), 'USERS', 'OPEN')");
    // The row added on the test's own connection is committed at once, so the library sees it. A
    // list that is too long is not cut at the last whole name: the caller gets an empty string and
    // an error.
    EXPECT_EQ(List("SGetDBList", list), kFail);
    EXPECT_EQ(list, "");
    EXPECT_EQ(LastError(), "Список не помещается в буфер (4096 байт)");
}

TEST_F(SetupExports, SqlServerHasNoTablespaces) {
    ASSERT_EQ(Start("MERO.MSS"), 0u);
    size_t mark = bed_.Mark();
    std::string list;
    // The answer comes without asking the server, so it does not depend on the kind given. The
    // output is still set to an empty string.
    EXPECT_EQ(List("SGetTSList", list, 5), kNotImpl);
    EXPECT_EQ(list, "");
    EXPECT_TRUE(bed_.StatementsSince(mark).empty());
}

TEST_F(SetupExports, SqlServerCreateUserMakesTheLoginThenFailsAtMasterAndLeavesIt) {
    // A role left by an interrupted earlier run would make the login creation fail, so it is
    // removed first.
    bed_.Sql("drop role if exists velta_login");
    ASSERT_EQ(Start("MERO.MSS"), 0u);
    size_t mark = bed_.Mark();
    EXPECT_EQ(Export<HRESULT(const char*, const char*, const char*)>("SCreateUser")(nullptr, "velta_login", "Pw-1"),
              kFail);
    // The records are taken before the lookup below, which would add statements of its own to the
    // list.
    auto records = bed_.RecordsSince(mark);
    EXPECT_EQ(testbed::TracedStatements(records),
              (std::vector<std::string>{"{call sp_addlogin(?,?)}", "{call sp_grantdbaccess(?)}",
                                        "{call sp_addrolemember('db_owner',?)}", "USE MASTER"}));
    auto bound = CallsOf(records, "SQLBindParameter");
    // Four bindings in all: two for sp_addlogin and one for each of the two calls after it. The
    // first two are the login name and the password.
    ASSERT_EQ(bound.size(), 4u);
    EXPECT_EQ(bound[0].fields["Param Number"], "1");
    EXPECT_EQ(bound[1].fields["Param Number"], "2");
    EXPECT_EQ(bound[1].fields["SQL Type"], "1 SQL_CHAR");
    EXPECT_EQ(bound[1].fields["Col Def"], "128");
    EXPECT_TRUE(EndsWith(LastError(), "\nКод ошибки 1, SQLState 42601"));
    int present = -1;
    // The steps before the failing one are not undone, so the login exists although SCreateUser
    // answered failure.
    EXPECT_EQ(IsUserPresent("velta_login", present), 0u);
    EXPECT_EQ(present, 1);
    // "USE MASTER" ran on the connection SCreateUser opened: the next operation opens another.
    EXPECT_EQ(CallsOf(bed_.RecordsSince(mark), "SQLConnect").size(), 2u);
    // This also cleans up, because the role belongs to the whole server and would outlast the
    // test.
    EXPECT_EQ(Export<HRESULT(const char*, const char*)>("SDropUser")(nullptr, "velta_login"), 0u);
    EXPECT_EQ(IsUserPresent("velta_login", present), 0u);
    EXPECT_EQ(present, 0);
}

TEST_F(SetupExports, CreateDbLitePutsBothFilesInTheServersDataFolder) {
    // The two files lie in different folders, so the expected statement shows which one is used:
    // both new files go to the folder of file 1, and D:\Logs is not used.
    bed_.Sql(
        "delete from compat.mss_files; insert into compat.mss_files values (1, 'C:\\MSSQL\\DATA\\master.mdf'), "
        "(2, 'D:\\Logs\\mastlog.ldf')");
    ASSERT_EQ(Start("MERO.MSS"), 0u);
    size_t logMark = bed_.ServerLogMark();
    char name[256] = {};
    // PostgreSQL refuses the statement, yet the generated name is still handed out. The test needs
    // it to build the expected text.
    EXPECT_EQ(Export<HRESULT(char*)>("SCreateDBLite")(name), kFail);
    ASSERT_EQ(std::string(name).rfind("VELTA", 0), 0u) << name;
    const std::string base = name;
    std::vector<std::string> refused = bed_.RefusedSince(logMark);
    ASSERT_FALSE(refused.empty());
    // The statement is longer than the 128 characters the trace keeps, so it is compared with the
    // server's log. The last refused one is the CREATE DATABASE.
    EXPECT_EQ(refused.back(), "CREATE DATABASE \"" + base + "\" ON PRIMARY (NAME = N'" + base +
                                  "dt', FILENAME = N'C:\\MSSQL\\DATA\\" + base +
                                  ".mdf', SIZE = 300MB, FILEGROWTH = 10MB) LOG ON (NAME = N'" + base +
                                  "log', FILENAME = N'C:\\MSSQL\\DATA\\" + base +
                                  ".ldf', SIZE = 50MB, FILEGROWTH = 10MB) COLLATE SQL_Ukrainian_CP1251_CI_AS");
}

TEST_F(SetupExports, FirmNumbersOverAByteAreRefused) {
    ASSERT_EQ(Init("MERO.MSS"), 0u);
    char name[32] = "unchanged";
    auto dsnName = Export<HRESULT(const char*, int, char*)>("SGetODBCDSNName");
    // A firm number must fit in 0 to 255. 256 is refused before the name buffer is touched.
    EXPECT_EQ(dsnName("C:\\SYS\\DOS\\", 256, name), kInvalidArg);
    EXPECT_STREQ(name, "unchanged");
    EXPECT_EQ(dsnName("C:\\SYS\\DOS\\", 0, name), 0u);
    // The number is padded to three digits, so 0 gives "000" here and 12 gives "012" in the file
    // name below.
    EXPECT_STREQ(name, "VELTA000_D45E9ABC");
    auto createFile = Export<HRESULT(const char*, int, const char*)>("SCreateDSNFile");
    std::filesystem::path folder = bed_.odbc().Folder() / "dos";
    std::filesystem::create_directories(folder);
    EXPECT_EQ(createFile(folder.c_str(), 256, "velta"), kInvalidArg);
    EXPECT_EQ(createFile(folder.c_str(), -1, "velta"), kInvalidArg);
    // The refused calls must leave no file behind, so this is checked before the valid call.
    EXPECT_FALSE(std::filesystem::exists(folder / "ROOT.DSN"));
    EXPECT_EQ(createFile(folder.c_str(), 12, "velta"), 0u);
    EXPECT_EQ(Profile::Read(folder / "FIRM_012.DSN").Value("DRIVER", "ServerDSN"), "velta");
}

}  // namespace
}  // namespace velta::penrook
