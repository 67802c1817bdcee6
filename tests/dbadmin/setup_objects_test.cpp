// The setup objects on the test bed's PostgreSQL: the statements each operation sends (what
// PostgreSQL cannot run is read from the driver manager's trace), the version strategies chosen
// from the server's banner, the DSN files read back, and what is refused before the server is asked.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "fake_system.h"
#include "paths.h"
#include "profile.h"
#include "setup_bed.h"
#include "sys_setup_mss.h"
#include "sys_setup_ora.h"

namespace velta::penrook {
namespace {

using Operation = std::function<HRESULT(TSysSetup&)>;

// A test starts an object of one kind, passes an operation to Sent, and compares the statements
// and the result. Sent joins two sources: the trace has all statements in order but cut, and the
// server log has full texts but only of refused statements.
class SetupObjects : public testing::Test {
protected:
    // A started object of that kind on the bed, logged in as the DBA.
    template <typename Setup>
    std::unique_ptr<Setup> Started() {
        // The results of these calls are not checked, and no connection is opened yet. A wrong
        // setting shows up in the first operation that has to connect.
        auto setup = std::make_unique<Setup>();
        setup->SetServer(bed_.server().host.c_str());
        setup->InitEnv();
        setup->SetDriver(kPostgresDriver);
        setup->SetLogin(bed_.server().user.c_str(), bed_.server().password.c_str());
        return setup;
    }
    // The statements the operation sent as the trace shows them (128 characters of a longer one),
    // those the server refused whole, as its log has them.
    std::vector<std::string> Sent(TSysSetup& setup, const Operation& operation, HRESULT& result) {
        // Both marks are taken directly before the operation, so statements from starting the
        // object or filling tables stay out of the result.
        size_t mark = bed_.Mark();
        size_t logMark = bed_.ServerLogMark();
        result = operation(setup);
        std::vector<std::string> sent = bed_.StatementsSince(mark);
        std::vector<std::string> refused = bed_.RefusedSince(logMark);
        for (std::string& text : sent) {
            // 131 is 128 characters plus "...", so a shorter text cannot have been cut and is kept
            // as it is.
            if (text.size() < 131 || text.compare(text.size() - 3, 3, "...") != 0) continue;
            for (const std::string& whole : refused) {
                // A cut text is replaced by a refused one with the same beginning. If several
                // share their first 128 characters, the last in the log is used, and a statement
                // that succeeded stays cut.
                if (Traced(whole) == text) text = whole;
            }
        }
        return sent;
    }

    SetupBed bed_;
};

// One row per privilege is given directly to VELTA1. Together with the two indirect grants at the
// end they cover what version 9 asks for, so taking a single one away makes a single GRANT
// necessary.
const std::string kHeld =
    "insert into compat.ora_sys_privs select 'VELTA1', p from unnest(array["
    "'ANALYZE ANY','CREATE TABLE','ALTER SESSION','DROP ANY VIEW','QUERY REWRITE','CREATE SESSION',"
    "'DROP ANY INDEX','DROP ANY TABLE','ALTER ANY INDEX','CREATE ANY VIEW','CREATE SEQUENCE','CREATE ANY INDEX',"
    "'CREATE ANY TABLE','CREATE INDEXTYPE','DELETE ANY TABLE','DROP ANY TRIGGER','INSERT ANY TABLE',"
    "'SELECT ANY TABLE','UPDATE ANY TABLE','ALTER ANY TRIGGER','COMMENT ANY TABLE','DROP ANY SEQUENCE',"
    "'ALTER ANY SEQUENCE','CREATE ANY TRIGGER','DROP ANY INDEXTYPE','DROP ANY PROCEDURE','ALTER ANY PROCEDURE',"
    "'CREATE ANY SEQUENCE','SELECT ANY SEQUENCE','CREATE ANY INDEXTYPE','CREATE ANY PROCEDURE',"
    "'GLOBAL QUERY REWRITE','EXECUTE ANY INDEXTYPE','EXECUTE ANY PROCEDURE','EXECUTE ANY TYPE','ALTER ANY TABLE',"
    "'CREATE ANY TYPE','ALTER ANY TYPE','DROP ANY TYPE','CREATE MATERIALIZED VIEW','CREATE DATABASE LINK',"
    "'CREATE PUBLIC DATABASE LINK','DROP PUBLIC DATABASE LINK']) p; "
    // CREATE VIEW through PUBLIC, LOCK ANY TABLE through a role: held as well.
    "insert into compat.ora_sys_privs values ('PUBLIC', 'CREATE VIEW'), ('VELTA_ROLE', 'LOCK ANY TABLE'); "
    "insert into compat.ora_role_privs values ('VELTA1', 'VELTA_ROLE')";
// Statements that run here, as the trace shows them.
const std::string kVersionQuery = Traced(
    "select replace( replace( BANNER, 'CORE' || CHR(9), NULL ), CHR(9) || 'Production', NULL ) as PureVersion "
    "from v$version where BANNER like 'CORE%'");
// The query succeeds, so the server log does not have it and the comparison works on its first 128
// characters. Its first half finds grants to the login or to PUBLIC, and its second half finds
// those held through a role.
const std::string kHeldQuery = Traced(
    "select privilege from SYS.dba_sys_privs where GRANTEE in (?, 'PUBLIC') Union select dba_sys_privs.privilege "
    "from SYS.dba_sys_privs, SYS.dba_role_privs where dba_sys_privs.grantee=dba_role_privs.granted_role and "
    "dba_role_privs.GRANTEE in (?, 'PUBLIC')");

TEST_F(SetupObjects, SqlServerSendsItsStatementsAsWritten) {
    // The path holds a single quote and the option names are in mixed case. The refusal test
    // further down writes the same names in capitals, and both spellings are understood.
    const std::string options =
        "DataFile=C:\\Data\\O'Neil.mdf;LogFile=D:\\Log\\v.ldf;DataInitSize=300;DataGrowSize=10;LogInitSize=50;"
        "LogGrowSize=5";
    struct Case {
        const char* what;
        Operation operation;
        std::vector<std::string> sent;
    };
    // PostgreSQL refuses each of these, which is why Sent can return the long ones in full. The
    // name Vel"ta needs two treatments: its quote is doubled inside the quoted identifier and left
    // alone inside N'...', where O'Neil has its single quote doubled. The language "ru" selects
    // the Cyrillic collation and "ua" the Ukrainian one.
    const Case cases[] = {
        {"create in Russian",
         [&](TSysSetup& s) { return s.CreateDatabase("Vel\"ta", options.c_str(), "ru"); },
         {"CREATE DATABASE \"Vel\"\"ta\" ON PRIMARY (NAME = N'Vel\"tadt', FILENAME = N'C:\\Data\\O''Neil.mdf', "
          "SIZE = 300MB, FILEGROWTH = 10MB) LOG ON (NAME = N'Vel\"talog', FILENAME = N'D:\\Log\\v.ldf', SIZE = 50MB, "
          "FILEGROWTH = 5MB) COLLATE Cyrillic_General_CI_AS"}},
        {"create in another language",
         [&](TSysSetup& s) { return s.CreateDatabase("velta", options.c_str(), "ua"); },
         {"CREATE DATABASE \"velta\" ON PRIMARY (NAME = N'veltadt', FILENAME = N'C:\\Data\\O''Neil.mdf', SIZE = "
          "300MB, FILEGROWTH = 10MB) LOG ON (NAME = N'veltalog', FILENAME = N'D:\\Log\\v.ldf', SIZE = 50MB, "
          "FILEGROWTH = 5MB) COLLATE SQL_Ukrainian_CP1251_CI_AS"}},
        {"system base",
         [](TSysSetup& s) { return s.IsSystemBase("velta1", nullptr); },
         {"EXEC \"velta1\".dbo.sp_tables NULL, NULL, \"'MEROTABLE'\", \"'TABLE'\""}},
        {"drop database", [](TSysSetup& s) { return s.DropDatabase("velta1"); }, {"DROP DATABASE \"velta1\""}},
        {"drop login", [](TSysSetup& s) { return s.DropLogin(nullptr, "nobody"); }, {"{call sp_droplogin(?)}"}},
        {"refresh login", [](TSysSetup& s) { return s.RefreshLogin(nullptr, "nobody", 1); }, {"exec sp_helplogins ? "}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh object, so a connection or an error left by one case cannot
        // affect the next.
        auto setup = Started<TSysSetupMss>();
        HRESULT result = S_OK;
        EXPECT_EQ(Sent(*setup, c.operation, result), c.sent) << c.what;
        // Failure is expected throughout. The case checks the text that was sent, not its effect.
        EXPECT_EQ(result, E_FAIL) << c.what;
    }
}

TEST_F(SetupObjects, OracleGrantsOnlyWhatTheLoginLacks) {
    struct Case {
        const char* version;
        bool heldAll;
        std::vector<std::string> sent;
        HRESULT result;
    };
    // The expected lists end at the first refused GRANT: a failure stops the series, so later
    // missing privileges are not tried.
    const Case cases[] = {
        // Version 9 with everything held: nothing to grant, no system setting.
        {"9.2.0.1.0", true, {kVersionQuery, kHeldQuery}, S_OK},
        // CREATE VIEW missing: the first GRANT is its, and PostgreSQL refuses it.
        {"9.2.0.1.0", false, {kVersionQuery, kHeldQuery, "GRANT CREATE VIEW TO \"VELTA1\""}, E_FAIL},
        // Version 10 lists CONNECT, a role no privilege query ever holds.
        {"11.2.0.4.0", true, {kVersionQuery, kHeldQuery, "GRANT CONNECT TO \"VELTA1\""}, E_FAIL},
    };
    for (const Case& c : cases) {
        // The reset must come before the grants, because it empties the privilege tables as well
        // as setting the banner.
        bed_.ResetOracle(c.version);
        // The second form first grants everything and then takes CREATE VIEW away again, which
        // leaves exactly one privilege missing.
        bed_.Sql(c.heldAll ? kHeld : kHeld + "; delete from compat.ora_sys_privs where privilege = 'CREATE VIEW'");
        auto setup = Started<TSysSetupOra>();
        HRESULT result = S_OK;
        // The held privileges are asked for the name as given: Oracle's are upper case.
        std::vector<std::string> sent = Sent(
            *setup, [](TSysSetup& s) { return s.RefreshLogin(nullptr, "VELTA1", 1); }, result);
        EXPECT_EQ(sent, c.sent) << c.version;
        EXPECT_EQ(result, c.result) << c.version;
    }
    // Mark 0 means the whole trace of this test. The last binding therefore belongs to the last
    // case, where the login name was bound for the privilege query.
    auto bound = CallsOf(bed_.RecordsSince(0), "SQLBindParameter");
    ASSERT_FALSE(bound.empty());
    EXPECT_EQ(bound.back().fields["SQL Type"], "1 SQL_CHAR");
    EXPECT_EQ(bound.back().fields["Col Def"], "50");
}

TEST_F(SetupObjects, OracleCreateUserCarriesThePasswordAsAQuotedIdentifier) {
    bed_.ResetOracle("10.2.0.1.0");
    auto setup = Started<TSysSetupOra>();
    HRESULT result = S_OK;
    // For Oracle, creating a database means creating a user. The user name and the tablespace go
    // to upper case, the password keeps its case, and TEMP is used because the options name no
    // temporary tablespace.
    auto sent = Sent(
        *setup, [](TSysSetup& s) { return s.CreateDatabase("velta1", "SCHEMAPWD=Pw-1;path=users", "ru"); }, result);
    EXPECT_EQ(result, E_FAIL);
    EXPECT_EQ(sent, (std::vector<std::string>{kVersionQuery,
                                              "CREATE USER \"VELTA1\" IDENTIFIED BY \"Pw-1\" DEFAULT TABLESPACE "
                                              "\"USERS\" TEMPORARY TABLESPACE \"TEMP\" QUOTA UNLIMITED ON \"USERS\" "
                                              "QUOTA 0K ON SYSTEM"}));
    // The same object is used again, so the version query is not repeated. Without options the
    // statement has no tablespace clauses.
    sent = Sent(
        *setup, [](TSysSetup& s) { return s.CreateLogin(nullptr, "velta2", "Pw-2", nullptr); }, result);
    EXPECT_EQ(sent, std::vector<std::string>{"CREATE USER \"VELTA2\" IDENTIFIED BY \"Pw-2\""});
}

TEST_F(SetupObjects, RefusedRequestsSendNothing) {
    struct Case {
        const char* what;
        bool oracle;
        Operation operation;
        HRESULT result;
    };
    // The rows fall into two groups. Missing or malformed options, quotes in names or passwords
    // and an unknown tablespace kind are failures. The built-in accounts sa, sys and SYSTEM, in
    // either case, are skipped and count as success.
    const Case cases[] = {
        {"a missing option", false,
         [](TSysSetup& s) {
             return s.CreateDatabase("v", "DATAFILE=a;LOGFILE=b;DATAINITSIZE=1;DATAGROWSIZE=1;LOGINITSIZE=1", "ru");
         },
         E_FAIL},
        {"a size that is no number", false,
         [](TSysSetup& s) {
             return s.CreateDatabase(
                 "v", "DATAFILE=a;LOGFILE=b;DATAINITSIZE=1;DATAGROWSIZE=1;LOGINITSIZE=1;LOGGROWSIZE=1 MB", "ru");
         },
         E_FAIL},
        {"sa", false, [](TSysSetup& s) { return s.CreateLogin(nullptr, "SA", "x", nullptr); }, S_OK},
        {"sys", true, [](TSysSetup& s) { return s.CreateLogin(nullptr, "sys", "x", nullptr); }, S_OK},
        {"SYSTEM", true, [](TSysSetup& s) { return s.CreateLogin(nullptr, "SYSTEM", "x", "PATH=USERS"); }, S_OK},
        {"no SCHEMAPWD", true, [](TSysSetup& s) { return s.CreateDatabase("v", "PATH=USERS", "ru"); }, E_FAIL},
        {"no PATH", true, [](TSysSetup& s) { return s.CreateDatabase("v", "SCHEMAPWD=x;TEMP=T", "ru"); }, E_FAIL},
        {"a quote in a name", true, [](TSysSetup& s) { return s.CreateLogin(nullptr, "a\"b", "x", nullptr); }, E_FAIL},
        {"a quote in a password", true, [](TSysSetup& s) { return s.CreateLogin(nullptr, "ab", "x\"", nullptr); },
         E_FAIL},
        {"a quote in a dropped name", true, [](TSysSetup& s) { return s.DropLogin(nullptr, "a\"b"); }, E_FAIL},
        {"tablespaces of kind 3", true, [](TSysSetup& s) { return s.EnumTablespaces([](const char*) {}, 3); }, E_FAIL},
    };
    for (const Case& c : cases) {
        // Started needs the concrete type at compile time, so the kind is chosen by a branch and
        // held through the common base.
        std::unique_ptr<TSysSetup> setup;
        if (c.oracle) {
            setup = Started<TSysSetupOra>();
        } else {
            setup = Started<TSysSetupMss>();
        }
        HRESULT result = S_OK;
        // An empty list proves that the check came first: a statement refused by the server would
        // still appear in the trace.
        EXPECT_TRUE(Sent(*setup, c.operation, result).empty()) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
    }
}

TEST_F(SetupObjects, BannerChoosesTheVersionStrategy) {
    struct Case {
        const char* banner;
        std::array<int, 5> version;
        bool tenOrLater;
    };
    // Only the first number decides. 11 gets the same strategy as 10, because there is none of its
    // own for it.
    const Case cases[] = {
        {"9.2.0.1.0", {9, 2, 0, 1, 0}, false},
        {"10.2.0.1.0", {10, 2, 0, 1, 0}, true},
        {"11.2.0.4.0", {11, 2, 0, 4, 0}, true},
    };
    for (const Case& c : cases) {
        bed_.ResetOracle(c.banner);
        auto setup = Started<TSysSetupOra>();
        std::array<int, 5> version{};
        ASSERT_EQ(setup->GetServerVersion(version), S_OK) << c.banner;
        EXPECT_EQ(version, c.version);
        ASSERT_EQ(setup->EnsureInnerSetup(), S_OK);
        // Both casts are checked, so the two strategy types must exclude each other: neither may
        // derive from the other in a way that lets both match.
        EXPECT_EQ(dynamic_cast<const TVersion10SetupOra*>(setup->InnerSetup()) != nullptr, c.tenOrLater) << c.banner;
        EXPECT_EQ(dynamic_cast<const TVersion9SetupOra*>(setup->InnerSetup()) != nullptr, !c.tenOrLater) << c.banner;
    }
    // A banner with all five numbers is read without raising a message box. The next test shows
    // what a shorter one does.
    EXPECT_TRUE(RecordedBoxes().empty());
}

TEST_F(SetupObjects, BannerWithoutVersionIsNoneAndMissingComponentsAreZero) {
    // The banner row still exists, but nothing stands between its tabs. Without a version no
    // strategy is chosen, and InnerSetup stays null.
    bed_.ResetOracle("");
    auto setup = Started<TSysSetupOra>();
    std::array<int, 5> version{};
    EXPECT_EQ(setup->GetServerVersion(version), E_FAIL);
    EXPECT_EQ(setup->EnsureInnerSetup(), E_FAIL);
    EXPECT_EQ(setup->InnerSetup(), nullptr);

    // The same object is asked again and reads the new banner, so the earlier failure is not
    // remembered.
    bed_.ResetOracle("10.2");
    // The sevens show that missing components are really written as 0 and not just left alone.
    version = {7, 7, 7, 7, 7};
    EXPECT_EQ(setup->GetServerVersion(version), S_OK);
    EXPECT_EQ(version, (std::array<int, 5>{10, 2, 0, 0, 0}));
    // "10.2" lacks three of the five numbers, and each missing one raises a box. The total of 3
    // also shows that the empty banner raised none.
    ASSERT_EQ(RecordedBoxes().size(), 3u);
    EXPECT_EQ(RecordedBoxes()[0],
              (RecordedBox{"Assert failed",
                           "\nНе была выполнена операция 'strchr( pVerPos, '.' )' в '..\\..\\..\\Dos\\C\\sysetup2', "
                           "line: 1427\n\nOwner: MessageBoxRaiser::Throw, File: sysenforce, Line: 40",
                           0x10}));
}

// Runs a statement as if it carried a password.
class PasswordProbe : public TSysSetupMss {
public:
    HRESULT RunCarrying(const std::string& text, const std::string& password) {
        // The connection is made first, so the secret is hidden only around the statement itself.
        if (EnsureConnected(nullptr) != S_OK) return E_FAIL;
        // The guard must live until Run has returned, because the error text is recorded during
        // Run. As a named local it lasts to the end of the function, whereas an unnamed temporary
        // would end on this line.
        HiddenSecret hidden(*this, password);
        return Run(text);
    }
};

TEST_F(SetupObjects, RecordedErrorNeverHoldsThePassword) {
    PasswordProbe probe;
    probe.SetServer(bed_.server().host.c_str());
    probe.InitEnv();
    probe.SetDriver(kPostgresDriver);
    probe.SetLogin(bed_.server().user.c_str(), bed_.server().password.c_str());
    // The password stands in double quotes, so PostgreSQL takes it for a column name and repeats
    // it in its message. That puts the secret into the very text that gets recorded.
    EXPECT_EQ(probe.RunCarrying("select \"Secret-Pw1\"", "Secret-Pw1"), E_FAIL);
    EXPECT_EQ(std::string(probe.LastErrorText()),
              "ERROR: column \"***\" does not exist;\nError while executing the query\nКод ошибки 1, SQLState "
              "42703");
}

TEST_F(SetupObjects, ConnectionIsKeptUntilAnotherDataSourceIsNamed) {
    auto setup = Started<TSysSetupMss>();
    // The mark comes after Started, so the single SQLConnect counted below was made by the first
    // lookup.
    size_t mark = bed_.Mark();
    int present = -1;
    EXPECT_EQ(setup->IsUserPresent(nullptr, "nobody", &present), S_OK);
    EXPECT_EQ(setup->IsUserPresent(nullptr, "nobody", &present), S_OK);
    EXPECT_EQ(CallsOf(bed_.RecordsSince(mark), "SQLConnect").size(), 1u);
    // Naming a data source closes the old connection and opens a new one, which makes two connects
    // and one disconnect in all. The null result pointer is accepted when the caller wants only
    // the status.
    EXPECT_EQ(setup->IsUserPresent("VELTA_COMPAT_BED", "nobody", nullptr), S_OK);
    auto records = bed_.RecordsSince(mark);
    EXPECT_EQ(CallsOf(records, "SQLConnect").size(), 2u);
    EXPECT_EQ(CallsOf(records, "SQLDisconnect").size(), 1u);
}

TEST_F(SetupObjects, BaseFoldersFallBackToTheServersFiles) {
    // File 1 stands for the data and file 2 for the log, in different folders so that a mix-up
    // would show.
    bed_.Sql(
        "delete from compat.mss_files; insert into compat.mss_files values (1, 'C:\\MSSQL\\DATA\\master.mdf'), "
        "(2, 'D:\\Logs\\mastlog.ldf')");
    auto setup = Started<TSysSetupMss>();
    std::string data = "x";
    std::string log = "x";
    EXPECT_EQ(setup->GetBaseFilePath(&data, &log), S_OK);
    // The folder comes back without the file name and without the closing backslash.
    EXPECT_EQ(data, "C:\\MSSQL\\DATA");
    EXPECT_EQ(log, "D:\\Logs");
    bed_.Sql("delete from compat.mss_files");
    // The log folder is optional. With no rows to read the call fails, and it clears the data
    // folder instead of leaving the earlier answer in it.
    EXPECT_EQ(setup->GetBaseFilePath(&data, nullptr), E_FAIL);
    EXPECT_EQ(data, "");
}

TEST_F(SetupObjects, DsnFilesAreReadBackIntoTheirDataSource) {
    std::filesystem::path folder = bed_.odbc().Folder() / "DOS";
    std::filesystem::create_directories(folder);
    // Both kinds go through the same steps. The reader is a new object of the writer's kind, so
    // what it knows comes from the file, and the other one is of the opposite kind.
    for (bool oracle : {false, true}) {
        std::unique_ptr<TSysSetup> writer;
        if (oracle) {
            writer = Started<TSysSetupOra>();
        } else {
            writer = Started<TSysSetupMss>();
        }
        std::string path;
        std::string name;
        // The call hands back the file's path and the data source name, and the checks below use
        // these instead of building their own.
        ASSERT_EQ(writer->CreateDSNFile(folder.c_str(), 7, "velta7", &path, &name), S_OK);
        std::unique_ptr<TSysSetup> reader;
        std::unique_ptr<TSysSetup> other;
        if (oracle) {
            reader = Started<TSysSetupOra>();
            other = Started<TSysSetupMss>();
        } else {
            reader = Started<TSysSetupMss>();
            other = Started<TSysSetupOra>();
        }
        EXPECT_EQ(reader->ReadDSNFile(path.c_str()), S_OK) << oracle;
        EXPECT_EQ(Profile::Read(bed_.odbc().DataSourceIni()).Value(name, "Driver"), kPostgresDriver) << oracle;
        // A file written by one kind is refused by the other, for Oracle and SQL Server alike.
        EXPECT_EQ(other->ReadDSNFile(path.c_str()), E_FAIL) << oracle;
        // The path is passed through ResolvePath before the test itself opens the file. The
        // library is given the path as CreateDSNFile returned it.
        Profile file = Profile::Read(ResolvePath(path));
        file.Set("DRIVER", "ServerDSN", "");
        ASSERT_TRUE(file.Save(ResolvePath(path)));
        // An empty ServerDSN gives a different code from a file of the wrong kind, so a caller can
        // tell a damaged file from a foreign one.
        EXPECT_EQ(reader->ReadDSNFile(path.c_str()), E_INVALIDARG) << oracle;
    }
}

}  // namespace
}  // namespace velta::penrook
