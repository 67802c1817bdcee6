// The table transfer under the host: tables of the catalogue stored into table files, dropped and
// loaded back, on the SQLite driver and on PostgreSQL; filters, Cancel, failures, clearing tables
// and the credentials of a load.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "exports.h"
#include "host_fixture.h"
#include "maltorn/boxes.h"
#include "odbc_statements.h"
#include "odbc_testbed.h"
#include "password_scrambler.h"
#include "platform/database/odbc_statement.h"
#include "platform/database/table_file.h"
#include "postgres_testbed.h"
#include "progress_dialogs.h"
#include "system/system_layer.h"
#include "velta/system_access.h"
#include "working_state.h"

namespace velta::penrook {
namespace {

using host::ColumnKind;
using host::OdbcStmt;
using host::TableFile;
using host::TableShape;

constexpr const char* kDataPath = "C:\\VELTA\\DAT";
// The answer pushed for the question that follows a Cancel.
constexpr int kYes = 6;

// The catalogue's server as a test reaches it.
struct Server {
    std::string dataSource;
    std::string user;
    std::string password;
    // The column type for byte blocks as the server spells it in "create table".
    std::string bytesType;
    std::string numericType;
    std::function<std::string(const std::string&)> hex;  // an expression of a byte column as hexadecimal
    // Whether unquoted names are folded to lower case: "create table Acct" then makes "acct", and
    // the stored file is "acct.dt".
    bool foldsToLower;
};

// Runs the exported store and load functions against a real server and inspects the results from
// outside. Sqlite() or Postgres() comes first: it chooses the server, writes the DSN file that the
// library reads and returns the access for the test's own statements. MakeTables, Snapshot, Tables
// and Rows use that separate access, so they do not rely on the code under test. Store and Load
// take the DSN file and the credentials from the members.
class Transfer : public test::HostTest {
protected:
    // The member odbc_ is constructed before this runs, so the host already starts with the
    // private ODBC configuration.
    void SetUp() override {
        StartHost();
        folder_ = Host().config().dataRoot;
        store_ = folder_ / "store";
        std::filesystem::create_directories(folder_ / "DOS");
        std::filesystem::create_directories(store_);
    }

    // The database file is reached in two ways: the test uses the data source "velta_prepare", the
    // library the DSN file. The test's own access needs no user or password, while user_ and
    // password_ stay as they are for the library.
    Server Sqlite() {
        const std::filesystem::path database = folder_ / "catalogue.sqlite";
        odbc_.AddSqliteDataSource("velta_prepare", database);
        WriteDsnFile("SQLite3", "velta_catalogue", "Database=" + database.string() + "\n");
        return {"velta_prepare",
                "",
                "",
                "blob",
                "numeric(20,6)",
                [](const std::string& column) { return "hex(" + column + ")"; },
                false};
    }
    Server Postgres() {
        const testbed::PostgresServer server = testbed::RunningPostgres();
        odbc_.AddPostgresDataSource("velta_pg_prepare");
        WriteDsnFile("PostgreSQL Unicode", "velta_pg",
                     "Servername=" + server.host + "\nPort=" + server.port + "\nDatabase=" + server.database + "\n");
        // Store and Load log in with these members, so from here on they use the cluster's role
        // instead of the defaults.
        user_ = server.user;
        password_ = server.password;
        // The cluster is shared and outlives a test. Dropping the schema removes the tables that
        // an earlier test left, which would otherwise be stored along with the new ones.
        testbed::ExecuteOn("velta_pg_prepare", user_, password_,
                           {"drop schema public cascade", "create schema public"});
        return {"velta_pg_prepare",
                server.user,
                server.password,
                "bytea",
                "numeric(20,6)",
                [](const std::string& column) { return "upper(encode(" + column + ", 'hex'))"; },
                true};
    }
    // Replaces the file of an earlier call, so the last server chosen is the one that Store and
    // Load work on. A test can thus store from SQLite and load into PostgreSQL.
    void WriteDsnFile(const std::string& driver, const std::string& dataSource, const std::string& odbcLines) {
        dsnFile_ = (folder_ / "DOS" / "ROOT.DSN").string();
        // The stream is a temporary: it is closed at the end of the statement, and the file is
        // complete before the library opens it.
        std::ofstream(dsnFile_) << "[DRIVER]\nDRIVER=MERO.MSS\nDATASOURCE=" << dataSource
                                << "\nSERVERDSN=sysdb\n[ODBC]\nDRIVER=" << driver << "\n"
                                << odbcLines;
    }
    void Execute(const Server& server, const std::vector<std::string>& statements) {
        testbed::ExecuteOn(server.dataSource, server.user, server.password, statements);
    }
    std::vector<std::string> Rows(const Server& server, const std::string& query) {
        return testbed::QueryColumn(server.dataSource, server.user, server.password, query);
    }
    // Three tables: sums of 6 decimals, dates, Cyrillic, empty and missing texts, byte blocks; one of
    // 1,000 rows.
    void MakeTables(const Server& server) {
        // The first amount has 14 digits before the point and 6 after it, the full width of
        // numeric(20,6) and more than a double can hold. The day is a leap day. The empty note in
        // row 1 and the NULL in row 2 check that the two stay apart.
        Execute(server, {"create table Acct (id integer, amount " + server.numericType +
                             ", day date, name varchar(40), note varchar(10), blk " + server.bytesType + ")",
                         "insert into Acct values (1, 12345678901234.123456, '2024-02-29', 'Счёт №1', '', NULL)",
                         "insert into Acct values (2, -0.5, NULL, 'plain', NULL, NULL)",
                         "create table Big (id integer, v varchar(20))",
                         std::string("insert into Big with recursive n(i) as (select 1 union all ") +
                             "select i + 1 from n where i < 1000) select i, 'row ' || i from n",
                         "create table Cnt (code varchar(5))", "insert into Cnt values ('Ж')"});
    }
    // Every row of the three tables as text, in order.
    std::vector<std::string> Snapshot(const Server& server) {
        // A NULL joined with "||" would turn the whole row into NULL. The "-" avoids that and
        // keeps a missing value distinct from an empty one.
        const auto text = [&](const std::string& column) {
            return "coalesce(cast(" + column + " as varchar(60)), '-')";
        };
        // Ordering by id makes two snapshots comparable, as a server promises no row order of its
        // own.
        std::vector<std::string> rows =
            Rows(server, "select " + text("id") + " || '|' || " + text("amount") + " || '|' || " + text("day") +
                             " || '|' || " + text("name") + " || '|' || " + text("note") + " || '|' || coalesce(" +
                             server.hex("blk") + ", '-') from Acct order by id");
        // The large table is checked by a summary, "1000 row 1 row 999": the largest text is "row
        // 999" and not "row 1000", because the values compare as text.
        for (const char* query :
             {"select count(*) || ' ' || min(v) || ' ' || max(v) from Big", "select code from Cnt"}) {
            const std::vector<std::string> more = Rows(server, query);
            rows.insert(rows.end(), more.begin(), more.end());
        }
        return rows;
    }
    std::vector<std::string> Tables(const Server& server) {
        std::vector<std::string> tables =
            Rows(server, server.foldsToLower
                             ? "select table_name from information_schema.tables where table_schema = 'public'"
                             : "select name from sqlite_master where type = 'table'");
        // Sorted here so that the expected lists do not depend on the server's order or collation.
        std::sort(tables.begin(), tables.end());
        return tables;
    }
    std::vector<std::string> StoredFiles() {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(store_))
            files.push_back(entry.path().filename().string());
        // A directory is listed in no particular order.
        std::sort(files.begin(), files.end());
        return files;
    }
    // Without a table name the whole catalogue is stored through BaseStore; with one the filtered
    // BaseStoreEx runs.
    int Store(const char* table = nullptr) {
        // This state is shared by the whole process, so it is emptied first and no run starts with
        // the entries of an earlier one.
        State().connectedCatalogues.clear();
        const std::string platform = Host().config().platformDir.string();
        if (table == nullptr)
            return BaseStore(nullptr, dsnFile_.c_str(), kDataPath, store_.c_str(), platform.c_str(), "Выгрузка",
                             user_.c_str(), password_.c_str());
        return BaseStoreEx(nullptr, dsnFile_.c_str(), kDataPath, store_.c_str(), platform.c_str(), "Выгрузка", table,
                           user_.c_str(), password_.c_str());
    }
    // The mirror of Store. The filter names a file in the store folder, with its extension, and
    // not a table.
    int Load(const char* file = nullptr) {
        State().connectedCatalogues.clear();
        const std::string platform = Host().config().platformDir.string();
        if (file == nullptr)
            return BaseFlooder(nullptr, dsnFile_.c_str(), kDataPath, store_.c_str(), platform.c_str(), "Загрузка",
                               user_.c_str(), password_.c_str());
        return BaseFlooderEx(nullptr, dsnFile_.c_str(), kDataPath, store_.c_str(), platform.c_str(), "Загрузка", file,
                             user_.c_str(), password_.c_str());
    }
    std::vector<std::string> Events() { return Host().transcript().Texts(host::Transcript::Kind::Ui); }
    // The events that start with the prefix.
    std::vector<std::string> EventsOf(const std::string& prefix) {
        std::vector<std::string> events;
        for (const std::string& event : Events())
            if (event.starts_with(prefix)) events.push_back(event);
        return events;
    }

    // Its lifetime covers the whole test, so the data sources stay registered until the fixture is
    // destroyed.
    testbed::IsolatedOdbc odbc_;
    std::filesystem::path folder_;
    std::filesystem::path store_;
    std::string dsnFile_;
    // Defaults for the servers that do not check them; Postgres() replaces both, and a test may
    // clear them.
    std::string user_ = "dba";
    std::string password_ = "pw";
};

TEST_F(Transfer, TablesStoredDroppedAndLoadedReadBackEqual) {
    // The servers are set up inside the loop and not in advance: both write the same DSN file, so
    // preparing the two together would leave the first pass working on the second server.
    const std::function<Server()> servers[] = {[this] { return Sqlite(); }, [this] { return Postgres(); }};
    for (const auto& serverOf : servers) {
        const Server server = serverOf();
        // The first pass leaves "Acct.dt" and the second writes "acct.dt", so old files would show
        // up in the second listing and be loaded as well.
        std::filesystem::remove_all(store_);
        std::filesystem::create_directories(store_);
        MakeTables(server);
        const std::vector<std::string> before = Snapshot(server);
        Host().transcript().Clear();
        ASSERT_EQ(Store(), 0) << server.dataSource;
        EXPECT_EQ(StoredFiles(), server.foldsToLower ? (std::vector<std::string>{"acct.dt", "big.dt", "cnt.dt"})
                                                     : (std::vector<std::string>{"Acct.dt", "Big.dt", "Cnt.dt"}));
        // With three tables the bar moves in thirds, cut to whole percent: 0, 33 and 66. One more
        // 0 is expected ahead of them.
        EXPECT_EQ(EventsOf("dialog 9 1003 at"),
                  (std::vector<std::string>{"dialog 9 1003 at 0", "dialog 9 1003 at 0", "dialog 9 1003 at 33",
                                            "dialog 9 1003 at 66"}));
        // The 1,000 rows of the big table move the text and its bar every twelfth row, not each row.
        const std::string big = server.foldsToLower ? "big" : "Big";
        const std::vector<std::string> texts = EventsOf("dialog 9 1005: " + big + " (");
        // 1,000 rows hold 83 full steps of 12, with 4 rows left over. Row 12 is 1.2 percent and
        // row 996 is 99.6 percent; they are shown as 2 and 100, so the share is rounded up.
        EXPECT_EQ(texts.size(), 83U);
        EXPECT_EQ(texts.front(), "dialog 9 1005: " + big + " (2%)");
        EXPECT_EQ(texts.back(), "dialog 9 1005: " + big + " (100%)");
        // A load creates its tables and stops at one that exists already, so they have to go
        // first.
        Execute(server, {"drop table Acct", "drop table Big", "drop table Cnt"});
        Host().transcript().Clear();
        ASSERT_EQ(Load(), 0) << server.dataSource;
        EXPECT_EQ(Snapshot(server), before) << server.dataSource;
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    }
}

TEST_F(Transfer, FiltersTakeOneTableOrFileWithoutCase) {
    const Server server = Sqlite();
    MakeTables(server);
    EXPECT_EQ(Store("bIG"), 0);
    EXPECT_EQ(StoredFiles(), std::vector<std::string>{"Big.dt"});
    // A filter that matches no table is not an error: the answer is 0 and the folder stays as it
    // was.
    EXPECT_EQ(Store("Missing"), 0);
    EXPECT_EQ(StoredFiles(), std::vector<std::string>{"Big.dt"});
    Execute(server, {"drop table Big"});
    // The file's name is compared whole, with its extension.
    EXPECT_EQ(Load("Big"), 0);
    EXPECT_EQ(Tables(server), (std::vector<std::string>{"Acct", "Cnt"}));
    EXPECT_EQ(Load("big.DT"), 0);
    EXPECT_EQ(Rows(server, "select count(*) from Big"), std::vector<std::string>{"1000"});
    // Big.dt was the last file, so this load runs over an empty folder, which counts as success.
    // With the file in place it would stop at the existing table.
    std::filesystem::remove(store_ / "Big.dt");
    EXPECT_EQ(Load(), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

TEST_F(Transfer, AStoreWithoutAUserTakesNoPasswordAndItsFilteredFormTakesEach) {
    const Server server = Sqlite();
    MakeTables(server);
    // With no user name the plain store leaves the password in the shared state empty, although
    // one was passed. The filtered store records it even so.
    user_.clear();
    EXPECT_EQ(Store(), 0);
    EXPECT_EQ(State().dbaPassword, "");
    EXPECT_EQ(Store("Cnt"), 0);
    EXPECT_EQ(State().dbaPassword, "pw");
}

TEST_F(Transfer, CancelConfirmedOnTheSecondTableKeepsOnlyWhatWasWhole) {
    const Server server = Sqlite();
    MakeTables(server);
    // The Cancel is tied to the text "Big", so it falls on the second table, when Acct is already
    // stored. The answer pushed next confirms the question that the Cancel raises.
    Host().system().dialogs().Queue({host::DialogAction::Kind::Cancel, kCurrentText, "Big", {}});
    Host().boxes().PushAnswer(kYes);
    // A cancelled run answers 1001, which a caller can tell from the 1002 of a failure.
    EXPECT_EQ(Store(), 1001);
    EXPECT_EQ(StoredFiles(), std::vector<std::string>{"Acct.dt"});
    TableFile stored;
    TableShape shape;
    // Opening the file shows that the table finished before the Cancel is complete: it gives its
    // name and its six columns, id to blk.
    ASSERT_TRUE(stored.Open(store_ / "Acct.dt", shape));
    EXPECT_EQ(shape.name, "Acct");
    EXPECT_EQ(shape.columns.size(), 6U);
    // Closed here because the store that follows writes the same file again.
    stored.Close();

    ASSERT_EQ(Store(), 0);
    Execute(server, {"drop table Acct", "drop table Big", "drop table Cnt"});
    // While loading, the dialog shows file names, so the text to wait for has the extension.
    Host().system().dialogs().Queue({host::DialogAction::Kind::Cancel, kCurrentText, "Big.dt", {}});
    Host().boxes().PushAnswer(kYes);
    EXPECT_EQ(Load(), 1001);
    // Big was being filled when the Cancel came, and neither its rows nor the table itself remain.
    EXPECT_EQ(Tables(server), std::vector<std::string>{"Acct"});
    EXPECT_EQ(Rows(server, "select count(*) from Acct"), std::vector<std::string>{"2"});
}

TEST_F(Transfer, AStoreTellsEachFailureWhereItHappens) {
    const Server server = Sqlite();
    MakeTables(server);
    // A table name with a quote is refused; the others are stored.
    Execute(server, {"create table \"Q\"\"x\" (a integer)"});
    // A single refused table turns the whole answer into 1002, even though the other three are
    // stored.
    EXPECT_EQ(Store(), 1002);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Q\"x | Ошибка открытия таблицы 00000000"});
    EXPECT_EQ(StoredFiles(), (std::vector<std::string>{"Acct.dt", "Big.dt", "Cnt.dt"}));

    // A destination that cannot be made stops the store.
    Host().transcript().Clear();
    // With the folder gone the first file cannot be created. One box for Acct, and none for Big or
    // Cnt, shows that the store ends there instead of trying the rest.
    std::filesystem::remove_all(store_);
    EXPECT_EQ(Store(), 1002);
    const std::vector<std::string> boxes = BoxTexts();
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_TRUE(boxes[0].starts_with("Acct | Ошибка создания таблицы ")) << boxes[0];
    // The store does not create a missing destination folder by itself.
    EXPECT_FALSE(std::filesystem::exists(store_));
}

// A table the server cannot describe (a column of no kind the platform knows, as a lost connection
// leaves every table) is told and skipped; the others are stored.
TEST_F(Transfer, ATableTheServerCannotDescribeIsToldAndSkipped) {
    const Server server = Sqlite();
    MakeTables(server);
    Execute(server, {"create table Stamp (at timestamp)"});
    EXPECT_EQ(Store(), 1002);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Stamp | Ошибка открытия таблицы 00000000"});
    EXPECT_EQ(StoredFiles(), (std::vector<std::string>{"Acct.dt", "Big.dt", "Cnt.dt"}));
}

// Table files are the institution's data: for the owner and group, less the umask; the users'
// password blocks for the owner alone.
TEST_F(Transfer, StoredFilesAreForTheOwnerAndGroupAndPasswordBlocksForTheOwner) {
    const Server server = Sqlite();
    Execute(server, {"create table Cnt (code varchar(5))", "create table PU (PU_Rcd integer, PUBlk blob)",
                     "insert into PU values (1, x'1a00')"});
    const struct {
        // The umask removes bits from 0660: with 027 the group loses its write bit, which leaves
        // 0640.
        mode_t umask;
        std::filesystem::perms data;
    } cases[] = {{0, static_cast<std::filesystem::perms>(0660)}, {027, static_cast<std::filesystem::perms>(0640)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.umask);
        // The umask belongs to the whole process. It is put back right after the store and before
        // the assertion, which could leave the test early.
        const mode_t kept = ::umask(c.umask);
        const int answer = Store();
        ::umask(kept);
        ASSERT_EQ(answer, 0);
        // The second pass writes over the files of the first, so this also shows that the 0660 of
        // an existing file does not carry over.
        EXPECT_EQ(std::filesystem::status(store_ / "Cnt.dt").permissions(), c.data);
        // The same in both passes: even a umask of 0 opens this file to nobody but its owner.
        EXPECT_EQ(std::filesystem::status(store_ / "PU.dt").permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
}

// A table the server describes by no column is told by its name; the others are stored. A 64-bit
// integer comes back whole, in a 64-bit column.
TEST_F(Transfer, AStoreTellsATableItCannotDescribeAndWideIntegersComeBackWhole) {
    const Server server = Postgres();
    // PostgreSQL accepts a table without columns. The value 3000000000 lies above 2147483647, the
    // largest 32-bit integer, so a narrower column on the way would lose it.
    Execute(server,
            {"create table nocols ()", "create table wide (id bigint)", "insert into wide values (3000000000)"});
    EXPECT_EQ(Store(), 1002);
    const std::vector<std::string> boxes = BoxTexts();
    ASSERT_EQ(boxes.size(), 1U);
    // The text is compared up to the error code, which is left open here.
    EXPECT_TRUE(boxes[0].starts_with("nocols | Ошибка открытия таблицы ")) << boxes[0];
    EXPECT_EQ(StoredFiles(), std::vector<std::string>{"wide.dt"});

    // Both tables go, but only wide.dt was stored, so the load brings back just that one.
    Execute(server, {"drop table nocols", "drop table wide"});
    Host().transcript().Clear();
    EXPECT_EQ(Load(), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    // The type is read along with the value, since a numeric or text column would show the same
    // digits.
    EXPECT_EQ(Rows(server, "select id || ' ' || pg_typeof(id) from wide"),
              std::vector<std::string>{"3000000000 bigint"});
}

TEST_F(Transfer, ALoadStopsAtATableItCannotMakeAndKeepsNoneOfAFailedTable) {
    const Server sqlite = Sqlite();
    MakeTables(sqlite);
    // SQLite keeps a text that is no number even in an integer column, so the store succeeds and
    // the bad value reaches the table file. PostgreSQL meets it further down.
    Execute(sqlite, {"insert into Acct (id) values ('not a number')"});
    ASSERT_EQ(Store(), 0);
    // The table is there already: the load stops at it.
    EXPECT_EQ(Load(), 1002);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Ошибка | Ошибка создания таблицы"});
    // A file that is no table file.
    Host().transcript().Clear();
    std::filesystem::create_directories(store_ / "junk");
    std::ofstream(store_ / "junk" / "A.dt") << "no table file";
    std::filesystem::rename(store_ / "junk" / "A.dt", store_ / "A.dt");
    // The name matches without regard to case, so the file is found; its content is what makes the
    // load fail.
    EXPECT_EQ(Load("a.dt"), 1002);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Ошибка | Ошибка создания таблицы"});
    std::filesystem::remove(store_ / "A.dt");

    // PostgreSQL refuses the text in the integer column: the table keeps none of its rows.
    const Server postgres = Postgres();
    Host().transcript().Clear();
    // Limited to the one file with the bad value, so the expected table list depends on nothing
    // else.
    EXPECT_EQ(Load("Acct.dt"), 1002);
    const std::vector<std::string> boxes = BoxTexts();
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_TRUE(boxes[0].starts_with("Acct.dt | ")) << boxes[0];
    // The list is empty: creating the table is undone together with its rows.
    EXPECT_EQ(Tables(postgres), std::vector<std::string>{});
}

TEST_F(Transfer, ClearTablesEmptiesTheRegistryFilesAndTellsOneItCannot) {
    Sqlite();
    std::filesystem::create_directories(folder_ / "DAT");
    {
        TableFile file;
        int error = 0;
        // Builds a registry file by hand, with a single integer column, so that there is something
        // to clear.
        ASSERT_TRUE(
            file.Create(folder_ / "DAT" / "MDBASES.DT", {"MDBases", {{"Db_Rcd", ColumnKind::Integer, 0}}}, error));
        OdbcStmt insert;
        ASSERT_TRUE(SQL_SUCCEEDED(insert.Alloc(file.Handle())));
        // A table file keeps its rows in the table velta_rows. One row is enough to tell a cleared
        // file from one that was empty before.
        ASSERT_TRUE(SQL_SUCCEEDED(insert.ExecDirect("INSERT INTO velta_rows VALUES (7)")));
        // The row has to be committed before the block ends and the file object goes away, or
        // ClearTables would find nothing to delete.
        ASSERT_TRUE(file.Commit());
    }
    // ClearTables takes no platform directory as a parameter, and this test makes no store or load
    // that passes one, so the shared state is filled in directly.
    State().platformDir = Host().config().platformDir.string();
    EXPECT_EQ(ClearTables(nullptr, folder_.c_str()), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    // This test has written no SDBDCL.DT so far. Its name is still shown, and the call answers 0
    // without a box.
    EXPECT_EQ(EventsOf("dialog 103 1005:"),
              (std::vector<std::string>{"dialog 103 1005: MDBASES.DT", "dialog 103 1005: SDBDCL.DT"}));
    {
        TableFile cleared;
        TableShape shape;
        ASSERT_TRUE(cleared.Open(folder_ / "DAT" / "MDBASES.DT", shape));
        OdbcStmt count;
        ASSERT_TRUE(SQL_SUCCEEDED(count.Alloc(cleared.Handle())));
        ASSERT_TRUE(SQL_SUCCEEDED(count.ExecDirect("SELECT COUNT(*) FROM velta_rows")));
        // Starts at -1 so that a read which wrote nothing could not pass for an empty table.
        int32_t rows = -1;
        ASSERT_TRUE(SQL_SUCCEEDED(count.Fetch()) && count.ReadInteger(1, rows));
        EXPECT_EQ(rows, 0);
    }

    Host().transcript().Clear();
    std::ofstream(folder_ / "DAT" / "SDBDCL.DT") << "no table file";
    EXPECT_EQ(ClearTables(nullptr, folder_.c_str()), 1002);
    // The box joins the folder as it was passed with a tail in Windows notation, hence the mixed
    // separators.
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{"Ошибка | Ошибка очистки таблицы " + folder_.string() + "\\DAT\\SDBDCL.DT"});
}

// A platform directory an earlier call left relative to the caller's current directory is still
// found once the private folder is current.
TEST_F(Transfer, ClearTablesFindsARelativePlatformDirectory) {
    Sqlite();
    std::filesystem::create_directories(folder_ / "DAT");
    State().connectedCatalogues.clear();
    // The path is relative to the directory that is current now, so it stops being valid once
    // another directory becomes current during the call.
    State().platformDir =
        std::filesystem::relative(Host().config().platformDir, std::filesystem::current_path()).string();
    // Guards the premise: with an absolute path the test would pass without proving anything.
    ASSERT_TRUE(std::filesystem::path(State().platformDir).is_relative());
    EXPECT_EQ(ClearTables(nullptr, folder_.c_str()), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// BaseFlooderL run from a window of the caller, which records what the library sends it.
class CredentialsLoad : public Transfer {
protected:
    // Replaces the database by the test driver, which decides about the password alone, so logins
    // can be tested without a server.
    void SetUp() override {
        Transfer::SetUp();
        odbc_.AddDriver("Velta Test", VELTA_TEST_ODBC_DRIVER, VELTA_ODBC_SETUP);
        WriteDsnFile("Velta Test", "velta_login", "");
    }
    // The buffers are read and written by the library, so they are members that the test can
    // inspect afterwards. They are zeroed first, which ends the copied texts as long as these stay
    // below 260 characters. The result is the value that Owner passes to EndDialog.
    int LoadAs(std::string user, std::string password) {
        std::fill(std::begin(user_buffer_), std::end(user_buffer_), '\0');
        std::fill(std::begin(password_buffer_), std::end(password_buffer_), '\0');
        std::copy(user.begin(), user.end(), user_buffer_);
        std::copy(password.begin(), password.end(), password_buffer_);
        // Owner is a plain callback without an object, so it finds the running test through this
        // pointer.
        current_ = this;
        return static_cast<int>(rt::Sys()->DialogBoxParam(nullptr, kRussianLoginDialog, nullptr, &Owner, 0));
    }
    // The value is a user, a semicolon and a password; without a semicolon it is a user alone.
    void WriteBrokerFile(const std::string& value) {
        std::ofstream(folder_ / "DOS" / "velta_broker.ini") << "[SRV1]\nDbaUserInfo=" << value << "\n";
    }
    // The load runs inside the handling of the init message, while the window exists. What the
    // library sends to the window in the meantime enters this function again and is recorded
    // below.
    static intptr_t Owner(void* window, uint32_t message, uintptr_t wParam, intptr_t) {
        if (message == kWmInitDialog) {
            State().connectedCatalogues.clear();
            const std::string platform = current_->Host().config().platformDir.string();
            const int result =
                BaseFlooderL(window, current_->dsnFile_.c_str(), kDataPath, current_->store_.c_str(), platform.c_str(),
                             "Загрузка", current_->user_buffer_, current_->password_buffer_);
            // Ends the dialog at once; the load's result becomes the return value of
            // DialogBoxParam and so of LoadAs.
            rt::Sys()->EndDialog(window, result);
            return 1;
        }
        if (message == kWmUser + 1) current_->sent_.push_back(static_cast<int>(wParam));
        return 0;
    }

    static inline CredentialsLoad* current_ = nullptr;
    char user_buffer_[260] = {};
    char password_buffer_[260] = {};
    // Grows over all the loads of a test, since LoadAs does not clear it.
    std::vector<int> sent_;
};

TEST_F(CredentialsLoad, APasswordScrambledOrReadFromTheCredentialsFileLogsIn) {
    EXPECT_EQ(LoadAs("dba", ScramblePassword("right")), 0);
    // The shared state holds the plain password, while the caller's buffer keeps the scrambled
    // form that was passed in.
    EXPECT_EQ(State().dbaPassword, "right");
    EXPECT_STREQ(password_buffer_, ScramblePassword("right").c_str());

    WriteBrokerFile("dba7;" + ScramblePassword("right"));
    // With an empty user name the credentials come from the file, and they overwrite both buffers,
    // including the old text in the password buffer.
    EXPECT_EQ(LoadAs("", "left over"), 0);
    EXPECT_STREQ(user_buffer_, "dba7");
    EXPECT_STREQ(password_buffer_, "right");
    EXPECT_EQ(State().dbaUser, "dba7");
    // Covers both loads: a successful login sends nothing to the window.
    EXPECT_EQ(sent_, std::vector<int>{});
}

TEST_F(CredentialsLoad, AValueWithoutItsPasswordOrWithABrokenOneIsTakenAsWritten) {
    struct Case {
        std::string value;
        const char* user;
        const char* password;
    };
    // The first value has no semicolon, so the password becomes empty. The second has one that
    // does not unscramble, and it is handed on unchanged.
    const Case cases[] = {{"dba8", "dba8", ""}, {"dba9;#VLTPW1#0", "dba9", "#VLTPW1#0"}};
    for (const Case& c : cases) {
        WriteBrokerFile(c.value);
        // The server refuses what the file gave: the DBA logs in through the dialog.
        Host().system().dialogs().Queue({host::DialogAction::Kind::Login, 0, "dba", "right"});
        EXPECT_EQ(LoadAs("", "kept?"), 0) << c.value;
        EXPECT_STREQ(user_buffer_, c.user);
        // The buffers show what the file gave and not what was typed into the dialog. In the first
        // case the old "kept?" has to give way to an empty text.
        EXPECT_STREQ(password_buffer_, c.password);
    }
}

TEST_F(CredentialsLoad, AFailedConnectionIsSentToTheCallersWindow) {
    odbc_.AddDriver("SQLite plain", VELTA_SQLITE_ODBC_DRIVER);
    WriteDsnFile("SQLite plain", "velta_plain", "Database=x\n");
    // The window receives the same 10 that the call returns, and just once.
    EXPECT_EQ(LoadAs("dba", "right"), 10);
    EXPECT_EQ(sent_, std::vector<int>{10});
}

TEST_F(Transfer, TheCredentialsFileLogsInToPostgres) {
    const Server server = Postgres();
    // The password is written scrambled, yet the buffer checked at the end must hold the plain
    // one.
    std::ofstream(folder_ / "DOS" / "velta_broker.ini")
        << "[SRV1]\nDbaUserInfo=" << server.user << ";" << ScramblePassword(server.password) << "\n";
    State().connectedCatalogues.clear();
    // An empty user name is what sends the load to the credentials file.
    char user[260] = {};
    char password[260] = {};
    const std::string platform = Host().config().platformDir.string();
    // There is no caller's window this time. The store folder is empty, so the answer 0 stands for
    // the login alone.
    EXPECT_EQ(BaseFlooderL(nullptr, dsnFile_.c_str(), kDataPath, store_.c_str(), platform.c_str(), "Загрузка", user,
                           password),
              0);
    EXPECT_EQ(std::string(user), server.user);
    EXPECT_EQ(std::string(password), server.password);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

}  // namespace
}  // namespace velta::penrook
