// Application users written by CreateVeltaUser on the general catalogue's tables, on the SQLite
// driver and on PostgreSQL, whose unquoted names are folded to lower case.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app_user_tables.h"
#include "exports.h"
#include "host_fixture.h"
#include "maltorn/kernel.h"
#include "odbc_statements.h"
#include "odbc_testbed.h"
#include "postgres_testbed.h"
#include "velta/abi/procs/maltorn.h"
#include "working_state.h"

namespace velta::penrook {
namespace {

// Expected content of PUBlk as lower-case hexadecimal digits, once Create has stored its default
// password with the kernel's random number fixed at -2. The 52 digits are 26 bytes, the length the
// known-name test also expects. Another default password or random number needs another constant.
constexpr const char* kBlockOfAdm1n = "1a0000000000feffffff103e60ae817509214727cff8b7913e6f";

// The catalogue's server as a test reaches it.
struct Server {
    std::string dataSource;
    std::string user;
    std::string password;
    // Appended to the block column's name in MakeTables, since the servers name their binary types
    // differently.
    std::string blockType;
    std::string hexOfBlock;  // an expression of the column pu.publk as lower-case hexadecimal digits
    bool foldsToLower;       // the server folds unquoted names to lower case
};

// Each test picks a server through Sqlite() or Postgres(), which also writes ROOT.DSN, then builds
// the tables with MakeTables, runs Create and reads the result back by plain SQL. Both server
// methods write the same ROOT.DSN, so the last one called decides which data source the file
// names.
class AppUsers : public test::HostTest {
protected:
    // The host starts first because the paths come from its configuration. The directories are
    // made before the link, as creating a link does not create its parents.
    void SetUp() override {
        StartHost();
        root_ = Host().config().dataRoot / "root";
        std::filesystem::create_directories(root_ / "DOS");
        std::filesystem::create_directories(root_ / "DAT");
        std::filesystem::create_directories(root_ / "wmero");
        std::filesystem::create_directory_symlink(Host().config().platformDir, root_ / "wmero" / "bin");
    }

    // No user or password is needed here. SQLite's hex() answers in upper case, hence the lower()
    // that makes its digits comparable with kBlockOfAdm1n.
    Server Sqlite() {
        const std::filesystem::path database = root_ / "catalogue.sqlite";
        odbc_.AddSqliteDataSource("velta_catalogue", database);
        WriteDsnFile("SQLite3", "velta_catalogue", "Database=" + database.string() + "\n");
        return {"velta_catalogue", "", "", "blob", "lower(hex(publk))", false};
    }
    // ROOT.DSN carries no credentials, so they are put into the working state as well as into the
    // returned Server, which the test's own queries use.
    Server Postgres() {
        const testbed::PostgresServer server = testbed::RunningPostgres();
        odbc_.AddPostgresDataSource("velta_pg");
        WriteDsnFile("PostgreSQL Unicode", "velta_pg",
                     "Servername=" + server.host + "\nPort=" + server.port + "\nDatabase=" + server.database + "\n");
        State().dbaUser = server.user;
        State().dbaPassword = server.password;
        return {"velta_pg", server.user, server.password, "bytea", "encode(publk, 'hex')", true};
    }
    // Replaces an earlier ROOT.DSN. The temporary stream is closed at the end of the statement, so
    // the file is complete before Create runs.
    void WriteDsnFile(const std::string& driver, const std::string& dataSource, const std::string& odbcLines) {
        std::ofstream(root_ / "DOS" / "ROOT.DSN") << "[DRIVER]\nDRIVER=MERO.MSS\nDATASOURCE=" << dataSource
                                                  << "\nSERVERDSN=sysdb\n[ODBC]\nDRIVER=" << driver << "\n"
                                                  << odbcLines;
    }
    // The catalogue's tables under the names the server keeps for the platform's, users 1 and 2 and
    // firms 4 and 9.
    static void MakeTables(const Server& server, const std::string& blockColumn = ", \"PUBlk\" ",
                           const std::string& dateType = "date") {
        // The drops let one database be set up again for the next case. An empty blockColumn
        // leaves out the column together with its type; otherwise it must start with a comma and
        // end with a blank, because the type is appended directly. Firm 9 is inserted before 4, so
        // insertion order differs from number order.
        std::vector<std::string> statements = {
            "drop table if exists \"User\"",
            "drop table if exists \"PU\"",
            "drop table if exists \"UserToRole\"",
            "drop table if exists \"Firm\"",
            std::string("create table \"User\" (\"User_Rcd\" integer, \"User_Grp\" integer, ") +
                "\"User_Nm\" varchar(32), \"User_FIO\" varchar(50))",
            "create table \"PU\" (\"PU_Rcd\" integer, \"PU_PwdDate\" " + dateType +
                (blockColumn.empty() ? std::string() : blockColumn + server.blockType) + ")",
            std::string("create table \"UserToRole\" (\"User_Rcd\" integer, \"UserRole_Rcd\" integer, ") +
                "\"UserRole_Firm\" integer, \"URLink_Flg\" smallint default 1)",
            "create table \"Firm\" (\"Firm_Rcd\" integer)",
            "insert into \"Firm\" values (9)",
            "insert into \"Firm\" values (4)",
            "insert into \"User\" values (1, 1, 'anna', 'Анна')",
            "insert into \"User\" values (2, 1, 'boris', '')"};
        // Quoted names keep their case on PostgreSQL, so "User" has to become "user" to match what
        // folding gives. The whole statement is lowered, literals included: a Latin capital in a
        // test value would be lost on this server only.
        if (server.foldsToLower)
            for (std::string& statement : statements)
                for (char& c : statement) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        testbed::ExecuteOn(server.dataSource, server.user, server.password, statements);
    }
    // Only one column comes back, so queries join their values with ||. A null in any part would
    // make the whole joined text null.
    std::vector<std::string> Rows(const Server& server, const std::string& query) {
        return testbed::QueryColumn(server.dataSource, server.user, server.password, query);
    }
    // The table name stays quoted because user is a reserved word in PostgreSQL; SQLite matches
    // names without regard to case, so one query serves both.
    std::vector<std::string> Users(const Server& server) {
        return Rows(server,
                    "select user_rcd || ' ' || user_grp || ' ' || user_nm || ' ' || user_fio from \"user\" "
                    "order by user_rcd");
    }
    std::vector<std::string> AccessRows(const Server& server) {
        return Rows(server,
                    "select user_rcd || ' ' || userrole_rcd || ' ' || userrole_firm || ' ' || urlink_flg "
                    "from usertorole order by userrole_firm");
    }
    // The default password is the one behind kBlockOfAdm1n. The full name is the same for every
    // user created here.
    int Create(const char* user, const char* password = "Adm1n") {
        return CreateVeltaUser(nullptr, root_.c_str(), user, password, "Администратор");
    }

    testbed::IsolatedOdbc odbc_;
    std::filesystem::path root_;
};

TEST_F(AppUsers, ANewUserGetsTheNextRecordItsBlockAndARowPerFirm) {
    // Kept as functions so that each server is set up only when its turn comes; calling both
    // beforehand would leave ROOT.DSN pointing at PostgreSQL during the SQLite pass.
    const std::function<Server()> servers[] = {[this] { return Sqlite(); }, [this] { return Postgres(); }};
    for (const auto& serverOf : servers) {
        const Server server = serverOf();
        MakeTables(server);
        Host().kernel().SetRandom(-2);
        // Both passes use the same root_, whose ROOT.DSN has just changed, so connections
        // remembered from the earlier pass must not carry over.
        State().connectedCatalogues.clear();
        EXPECT_EQ(Create("admin"), 0) << server.dataSource;
        // Records 1 and 2 are taken, so the new user gets 3.
        EXPECT_EQ(Users(server),
                  (std::vector<std::string>{"1 1 anna Анна", "2 1 boris ", "3 -2147483647 admin Администратор"}))
            << server.dataSource;
        EXPECT_EQ(Rows(server, "select pu_rcd || ' ' || " + server.hexOfBlock + " from pu"),
                  std::vector<std::string>{std::string("3 ") + kBlockOfAdm1n})
            << server.dataSource;
        EXPECT_EQ(Rows(server, "select count(*) from pu where pu_pwddate is not null"), std::vector<std::string>{"1"});
        // Two firms give three rows, because firm 0 gets one too. The flag is 0 although the
        // column defaults to 1, so it is written explicitly.
        EXPECT_EQ(AccessRows(server),
                  (std::vector<std::string>{"3 -2147483647 0 0", "3 -2147483647 4 0", "3 -2147483647 9 0"}))
            << server.dataSource;
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{}) << server.dataSource;
    }
}

// The name boris already has record 2, an old password row and a role row for firm 4 with flag 1.
// Afterwards there is still one password row, and the firm 4 row has flag 0 instead of a duplicate
// beside it.
TEST_F(AppUsers, AKnownNameKeepsItsRecordAndGetsItsBlockAndRowsAnew) {
    const Server server = Sqlite();
    MakeTables(server);
    testbed::ExecuteOn(server.dataSource, "", "",
                       {"insert into pu values (2, '2020-01-01', x'00')",
                        "insert into usertorole values (2, "
                        "-2147483647, 4, 1)"});
    Host().kernel().SetRandom(-2);
    EXPECT_EQ(Create("boris", "new"), 0);
    // The empty full name stays empty and the group stays 1, although Create passes a full name:
    // the existing user row is not rewritten.
    EXPECT_EQ(Users(server), (std::vector<std::string>{"1 1 anna Анна", "2 1 boris "}));
    // SQLite gives 1 for a true comparison, so "2 1 26" reads as record 2, a date later than the
    // old one, and a block of 26 bytes in place of the single byte.
    EXPECT_EQ(Rows(server, "select pu_rcd || ' ' || (pu_pwddate > '2020-01-01') || ' ' || length(publk) from pu"),
              std::vector<std::string>{"2 1 26"});
    EXPECT_EQ(AccessRows(server),
              (std::vector<std::string>{"2 -2147483647 0 0", "2 -2147483647 4 0", "2 -2147483647 9 0"}));
}

// Sorted by name, aaron (5) comes first and boris (2) last. Following the last name would give 3
// and counting rows would give 4; only the highest record plus one gives 6.
TEST_F(AppUsers, ANewUserFollowsTheHighestRecordWhateverTheNamesOrder) {
    const Server server = Sqlite();
    MakeTables(server);
    testbed::ExecuteOn(server.dataSource, "", "", {"insert into \"User\" values (5, 1, 'aaron', '')"});
    EXPECT_EQ(Create("zoe"), 0);
    EXPECT_EQ(Rows(server, "select user_rcd from \"User\" where user_nm = 'zoe'"), std::vector<std::string>{"6"});
}

// Firm matters only for the role rows, yet its absence must leave User and PU untouched as well,
// so the tables have to be opened before the first write.
TEST_F(AppUsers, ATableThatDoesNotOpenStopsTheUserBeforeAnythingIsWritten) {
    const Server server = Sqlite();
    MakeTables(server);
    testbed::ExecuteOn(server.dataSource, "", "", {"drop table \"Firm\""});
    EXPECT_EQ(Create("admin"), 1002);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Firm | 00000000"});
    EXPECT_EQ(Users(server), (std::vector<std::string>{"1 1 anna Анна", "2 1 boris "}));
    EXPECT_EQ(Rows(server, "select count(*) from pu"), std::vector<std::string>{"0"});
}

TEST_F(AppUsers, WithoutTheKernelsSaltTheBlockTakesOneOfTheSystem) {
    const Server server = Sqlite();
    MakeTables(server);
    Host().linker().HostModule("MALTORN").Remove(decl::maltorn::s_Sys_Random_::kName);
    EXPECT_EQ(Create("admin"), 0);
    // SQL counts from 1 and a byte takes two digits, so position 13 with length 8 selects the
    // seventh to tenth bytes, where the salt lies.
    const std::vector<std::string> salt = Rows(server, "select substr(" + server.hexOfBlock + ", 13, 8) from pu");
    ASSERT_EQ(salt.size(), 1U);
    EXPECT_NE(salt[0], "00000000");
}

TEST_F(AppUsers, ThePasswordTableIsBroughtToItsStructureBeforeTheUserIsWritten) {
    struct Case {
        const char* what;
        const char* blockColumn;
        const char* dateType;
    };
    const Case cases[] = {{"no block column: added", "", "date"},
                          {"a date kept as text: rebuilt, its rows kept", ", \"PUBlk\" ", "varchar(10)"}};
    const std::function<Server()> servers[] = {[this] { return Sqlite(); }, [this] { return Postgres(); }};
    for (const auto& serverOf : servers) {
        // The server is set up and the tables are rebuilt for every case, since the previous case
        // has already changed the structure of PU.
        for (const Case& each : cases) {
            const Server server = serverOf();
            MakeTables(server, each.blockColumn, each.dateType);
            // The columns are named because the first case has no block column at this point.
            testbed::ExecuteOn(server.dataSource, server.user, server.password,
                               {"insert into pu (pu_rcd, pu_pwddate) values (1, '2020-01-02')"});
            Host().kernel().SetRandom(-2);
            State().connectedCatalogues.clear();
            EXPECT_EQ(Create("admin"), 0) << server.dataSource << ": " << each.what;
            EXPECT_EQ(Rows(server, "select pu_rcd || ' ' || " + server.hexOfBlock + " from pu where pu_rcd = 3"),
                      std::vector<std::string>{std::string("3 ") + kBlockOfAdm1n})
                << server.dataSource << ": " << each.what;
            // The kept row matches the date exactly and the new user's row is later, which makes
            // 2. A rebuild that lost the old row would give 1.
            EXPECT_EQ(Rows(server,
                           "select count(*) from pu where pu_pwddate = '2020-01-02' or pu_pwddate > "
                           "'2020-01-02'"),
                      std::vector<std::string>{"2"})
                << server.dataSource << ": " << each.what;
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{}) << server.dataSource << ": " << each.what;
        }
    }
}

// SQLite accepts a trigger that names an absent table and fails only when it fires, so inserts
// into PU pass and updates do not. The empty PU at the end shows that no half-made row stays
// behind, and User and UserToRole remain as they were.
TEST_F(AppUsers, AFailedBlockStoreWritesNothingAndAnswers1002) {
    const Server server = Sqlite();
    MakeTables(server);
    // The server refuses every rewrite of `PU` with its own code (a trigger on a table it lacks).
    testbed::ExecuteOn(server.dataSource, "", "",
                       {"create trigger pu_block before update on \"PU\" begin insert into \"Missing\" values (1); "
                        "end"});
    EXPECT_EQ(Create("admin"), 1002);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Error | s_PBL_MD5_\n!PutBlock( PU )\nError: 1"});
    EXPECT_EQ(Users(server), (std::vector<std::string>{"1 1 anna Анна", "2 1 boris "}));
    EXPECT_EQ(Rows(server, "select count(*) from pu"), std::vector<std::string>{"0"});
    EXPECT_EQ(AccessRows(server), std::vector<std::string>{});
}

// The user tables as the system declares them: names, captions, files, fields in order and keys.
TEST(AppUserTables, AreDeclaredWithTheirCaptionsFieldsAndKeys) {
    struct Case {
        const TableDescr* table;
        const char* name;
        const char* caption;
        const char* file;
        std::vector<std::string> fields;
        std::vector<std::string> keys;  // of indexes 1, 2 and 3
    };
    const Case cases[] = {
        {UserTable(),
         "User",
         "Список пользователей",
         "QZSRV:\\DAT\\USER.DT",
         {"User_Rcd", "User_Grp", "User_Nm", "User_FIO", "User_Pwd", "User_SIPPwd", "User_Job", "User_Dat", "User_Tim",
          "User_Phn", "User_SIPPhn", "User_Flg", "User_Prd", "User_TimStartWork", "User_TimStopWork", "User_AccLock",
          "User_BlockDate", "User_Firm", "User_KpuRcd"},
         {"User_Rcd", "User_FIO", "User_Nm"}},
        {UserCommentBlock(), "UserCmt", "Описание пользователя", nullptr, {"UserCmt"}, {"", "", ""}},
        {PasswordTable(), "PU", nullptr, "QZSRV:DAT\\PU.DT", {"PU_Rcd", "PU_PwdDate", "PUBlk"}, {"PU_Rcd", "", ""}},
        {UserRoleTable(),
         "UserToRole",
         "Список связок пользователей и ролей",
         "QZSRV:\\DAT\\USER2RL.DT",
         {"User_Rcd", "UserRole_Rcd", "UserRole_Firm", "URLink_Flg"},
         {"UserRole_Rcd,User_Rcd,UserRole_Firm", "", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.table->name, c.name);
        // EXPECT_STREQ treats a null pointer as equal only to another null pointer, so a nullptr
        // in the cases demands that the caption or file be absent, not empty.
        EXPECT_STREQ(c.table->caption, c.caption) << c.name;
        EXPECT_STREQ(c.table->file, c.file) << c.name;
        std::vector<std::string> fields;
        // The field list ends with a null pointer. Comparing vectors checks the order of the
        // fields as well as their names.
        for (MeroFD* const* field = c.table->fields; *field != nullptr; ++field) fields.emplace_back((*field)->name);
        EXPECT_EQ(fields, c.fields) << c.name;
        // IndexFields joins the fields of a compound key with commas and gives an empty text for
        // an index the table does not have.
        EXPECT_EQ(
            (std::vector<std::string>{IndexFields(*c.table, 1), IndexFields(*c.table, 2), IndexFields(*c.table, 3)}),
            c.keys)
            << c.name;
    }
    // Users may share a full name.
    EXPECT_EQ(UserTable()->indexes[5] & kIndexDuplicates, kIndexDuplicates);
    // Device and directory are cut off: "QZSRV:\DAT\USER2RL.DT" leaves "USER2RL.DT".
    EXPECT_EQ(FileNameOf(*UserRoleTable()), "USER2RL.DT");
}

}  // namespace
}  // namespace velta::penrook
