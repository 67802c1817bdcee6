// The table transfer under the host: tables of the catalogue stored into table files, dropped and
// loaded back, on the SQLite driver and on PostgreSQL; filters, Cancel, failures, clearing tables
// and the credentials of a load.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "exports.h"
#include "host_fixture.h"
#include "odbc_statements.h"
#include "odbc_testbed.h"
#include "password_scrambler.h"
#include "postgres_testbed.h"
#include "progress_dialogs.h"
#include "system/system_layer.h"
#include "table_file.h"
#include "working_state.h"

namespace velta::penrook {
namespace {

constexpr const char* kDataPath = "C:\\VELTA\\DAT";
constexpr int kYes = 6;

// The catalogue's server as a test reaches it.
struct Server {
    std::string dataSource;
    std::string user;
    std::string password;
    std::string bytesType;
    std::string numericType;
    std::function<std::string(const std::string&)> hex;  // an expression of a byte column as hexadecimal
    bool foldsToLower;
};

class Transfer : public test::HostTest {
protected:
    void SetUp() override {
        StartHost();
        folder_ = Host().config().dataRoot;
        store_ = folder_ / "store";
        std::filesystem::create_directories(folder_ / "DOS");
        std::filesystem::create_directories(store_);
    }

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
        user_ = server.user;
        password_ = server.password;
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
    void WriteDsnFile(const std::string& driver, const std::string& dataSource, const std::string& odbcLines) {
        dsnFile_ = (folder_ / "DOS" / "ROOT.DSN").string();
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
        Execute(server, {"create table Acct (id integer, amount " + server.numericType +
                             ", day date, name varchar(40), note varchar(10), blk " + server.bytesType + ")",
                         "insert into Acct values (1, 12345678901234.123456, '2024-02-29', 'Счёт №1', '', NULL)",
                         "insert into Acct values (2, -0.5, NULL, 'plain', NULL, NULL)",
                         "create table Big (id integer, v varchar(20))",
                         "insert into Big with recursive n(i) as (select 1 union all select i + 1 from n where i < "
                         "1000) select i, 'row ' || i from n",
                         "create table Cnt (code varchar(5))", "insert into Cnt values ('Ж')"});
    }
    // Every row of the three tables as text, in order.
    std::vector<std::string> Snapshot(const Server& server) {
        const auto text = [&](const std::string& column) {
            return "coalesce(cast(" + column + " as varchar(60)), '-')";
        };
        std::vector<std::string> rows =
            Rows(server, "select " + text("id") + " || '|' || " + text("amount") + " || '|' || " + text("day") +
                             " || '|' || " + text("name") + " || '|' || " + text("note") + " || '|' || coalesce(" +
                             server.hex("blk") + ", '-') from Acct order by id");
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
        std::sort(tables.begin(), tables.end());
        return tables;
    }
    std::vector<std::string> StoredFiles() {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(store_))
            files.push_back(entry.path().filename().string());
        std::sort(files.begin(), files.end());
        return files;
    }
    int Store(const char* table = nullptr) {
        State().connectedCatalogues.clear();
        const std::string platform = Host().config().platformDir.string();
        if (table == nullptr)
            return BaseStore(nullptr, dsnFile_.c_str(), kDataPath, store_.c_str(), platform.c_str(), "Выгрузка",
                             user_.c_str(), password_.c_str());
        return BaseStoreEx(nullptr, dsnFile_.c_str(), kDataPath, store_.c_str(), platform.c_str(), "Выгрузка", table,
                           user_.c_str(), password_.c_str());
    }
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

    testbed::IsolatedOdbc odbc_;
    std::filesystem::path folder_;
    std::filesystem::path store_;
    std::string dsnFile_;
    std::string user_ = "dba";
    std::string password_ = "pw";
};

TEST_F(Transfer, TablesStoredDroppedAndLoadedReadBackEqual) {
    const std::function<Server()> servers[] = {[this] { return Sqlite(); }, [this] { return Postgres(); }};
    for (const auto& serverOf : servers) {
        const Server server = serverOf();
        std::filesystem::remove_all(store_);
        std::filesystem::create_directories(store_);
        MakeTables(server);
        const std::vector<std::string> before = Snapshot(server);
        Host().transcript().Clear();
        ASSERT_EQ(Store(), 0) << server.dataSource;
        EXPECT_EQ(StoredFiles(), server.foldsToLower ? (std::vector<std::string>{"acct.dt", "big.dt", "cnt.dt"})
                                                     : (std::vector<std::string>{"Acct.dt", "Big.dt", "Cnt.dt"}));
        EXPECT_EQ(EventsOf("dialog 9 1003 at"),
                  (std::vector<std::string>{"dialog 9 1003 at 0", "dialog 9 1003 at 0", "dialog 9 1003 at 33",
                                            "dialog 9 1003 at 66"}));
        // The 1,000 rows of the big table move the text and its bar every twelfth row, not each row.
        const std::string big = server.foldsToLower ? "big" : "Big";
        const std::vector<std::string> texts = EventsOf("dialog 9 1005: " + big + " (");
        EXPECT_EQ(texts.size(), 83U);
        EXPECT_EQ(texts.front(), "dialog 9 1005: " + big + " (2%)");
        EXPECT_EQ(texts.back(), "dialog 9 1005: " + big + " (100%)");
        Execute(server, {"drop table Acct", "drop table Big", "drop table Cnt"});
        Host().transcript().Clear();
        ASSERT_EQ(Load(), 0) << server.dataSource;
        EXPECT_EQ(Snapshot(server), before) << server.dataSource;
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace velta::penrook
