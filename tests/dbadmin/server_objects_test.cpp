// The server objects of the firms rebuilt under the host on PostgreSQL, whose general database and
// firms are schemas of one database (general, firm001, firm002); and the firms' user scripts run by
// the kernel's script runner.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalogue_connection.h"
#include "exports.h"
#include "host_fixture.h"
#include "odbc_statements.h"
#include "odbc_testbed.h"
#include "paths.h"
#include "platform_binding.h"
#include "postgres_testbed.h"
#include "server_objects.h"
#include "system/system_layer.h"
#include "temp_constraints.h"
#include "user_scripts.h"
#include "velta/abi/procs/maltorn.h"
#include "working_state.h"

namespace velta::penrook {
namespace {

// Runs the user script lists, the rebuild of the firms' server objects and the removal of
// conversion constraints under a started host, the last two against a PostgreSQL server. For the
// lists the kernel's script runner is replaced by RecordScript, which adds each path to the list
// kept here; that list outlives a test, so the fixture clears it. The rebuild tests store texts
// and DSN files, call Update, and read the outcome back from the server's catalogue, the host's
// transcript and the log. The constraint test connects through a DSN file before it prepares its
// tables.
std::vector<std::string>& ScriptsRun() {
    static std::vector<std::string> scripts;
    return scripts;
}

// Replace takes a plain function pointer, so nothing can be captured here and the paths go to the
// shared list. No script is executed, which is why the lists below can name files that do not
// exist.
uint8_t RecordScript(const char* path) {
    ScriptsRun().emplace_back(path);
    return 1;
}

class UserScripts : public test::HostTest {
protected:
    void SetUp() override {
        StartHost();
        root_ = Host().config().dataRoot / "root";
        std::filesystem::create_directories(root_ / "SQL");
        std::filesystem::create_directories(root_ / "USER_DATA" / "SQL" / "FIRM_003");
        const std::string directory = Host().config().platformDir.string();
        // A failed ASSERT ends SetUp, and gtest then skips the test body, so no test runs with the
        // platform only half registered.
        ASSERT_TRUE(SetFactoryDir(directory));
        ASSERT_NE(Host().system().LoadLibrary((directory + "/Mero50en.so").c_str()), nullptr);
        ASSERT_EQ(RegisterWithPlatform(Host().system().GetModuleHandle(nullptr), "BaseFlooder"), S_OK);
        // Paths such as "QZSRV:USER_DATA\SQL\one.sql" lead into root_ through this alias; the
        // lists the tests write there are found by no other route.
        g_meroAliasService->SetAlias("QZSRV", root_.c_str());
        Host().linker().HostModule("MALTORN").Replace<decl::maltorn::s_SQL_ExecuteScriptFile_>(&RecordScript);
        // The flag is added to those the host has already set. The start and end lines that
        // Protocol collects depend on it.
        Host().linker().Table()->flags |= kLinkerFlagSqlProtocol;
        ScriptsRun().clear();
    }
    void WriteList(const std::filesystem::path& file, const std::string& lines) { std::ofstream(file) << lines; }
    std::vector<std::string> Protocol() {
        std::vector<std::string> lines;
        // The prefix "protocol: " is 10 characters long, so substr(10) leaves the bare message;
        // other notes in the transcript are passed over.
        for (const std::string& note : Host().transcript().Texts(host::Transcript::Kind::Note))
            if (note.starts_with("protocol: ")) lines.push_back(note.substr(10));
        return lines;
    }

    std::filesystem::path root_;
};

TEST_F(UserScripts, AListRunsEachOfItsNonEmptyLinesBesideItself) {
    // The list mixes CR LF and LF ends and has a blank line. The blank line is not counted, and no
    // CR may remain in a path, or "one.sql" below would not compare equal.
    WriteList(root_ / "USER_DATA" / "SQL" / "USERSCRIPTS.LST", "one.sql\r\n\r\nsub\\two.sql\n");
    // Each line is taken relative to the folder of the list itself, so "sub\two.sql" keeps its
    // subfolder and gains the list's alias and path in front.
    EXPECT_EQ(RunScriptList("QZSRV:USER_DATA\\SQL\\USERSCRIPTS.LST"), 2);
    EXPECT_EQ(ScriptsRun(),
              (std::vector<std::string>{"QZSRV:USER_DATA\\SQL\\one.sql", "QZSRV:USER_DATA\\SQL\\sub\\two.sql"}));
    EXPECT_EQ(Protocol(),
              (std::vector<std::string>{"Выполнение USERSCRIPTS.Lst. Начало", "Выполнение USERSCRIPTS.Lst. Конец"}));

    ScriptsRun().clear();
    // A list that is not there counts as one that ran nothing: the answer is 0 and there is no
    // error to handle.
    EXPECT_EQ(RunScriptList("QZSRV:USER_DATA\\SQL\\MISSING.LST"), 0);
    EXPECT_EQ(ScriptsRun(), std::vector<std::string>{});
}

TEST_F(UserScripts, TheFirmsListComesFirstAndTheCommonOneOnlyWhenItRanNothing) {
    WriteList(root_ / "USER_DATA" / "SQL" / "USERSCRIPTS.LST", "common.sql\n");
    WriteList(root_ / "USER_DATA" / "SQL" / "FIRM_003" / "USERSCRIPTS.LST", "own.sql\n");
    // This file's presence makes the run begin with "USERSCRIPT", handed to the runner without
    // folder, number or suffix, ahead of any list.
    std::ofstream(root_ / "SQL" / "USERSCRIPT_1.SQL") << "select 1";
    RunUserScripts(3);
    EXPECT_EQ(ScriptsRun(), (std::vector<std::string>{"USERSCRIPT", "QZSRV:USER_DATA\\SQL\\FIRM_003\\own.sql"}));
    EXPECT_EQ(Protocol().front(), "Выполнение USERSCRIPT.SQL. Начало");

    ScriptsRun().clear();
    std::filesystem::remove(root_ / "SQL" / "USERSCRIPT_1.SQL");
    // The firm's list exists but holds only a blank line, so it runs nothing and the common list
    // gets its turn. In the first run its one script was enough to keep common.sql out.
    WriteList(root_ / "USER_DATA" / "SQL" / "FIRM_003" / "USERSCRIPTS.LST", "\n");
    RunUserScripts(3);
    EXPECT_EQ(ScriptsRun(), std::vector<std::string>{"QZSRV:USER_DATA\\SQL\\common.sql"});
}

class ServerObjects : public test::HostTest {
protected:
    void SetUp() override {
        StartHost();
        folder_ = Host().config().dataRoot / "velta";
        std::filesystem::create_directories(folder_ / "DOS");
        std::filesystem::create_directories(folder_ / "DAT");
        setenv("TMPDIR", Host().config().dataRoot.c_str(), 1);
        server_ = testbed::RunningPostgres();
        // Execute and Rows go through this data source of the test's own, apart from the
        // connections the rebuild opens from the DSN files. Its search path is not set to a firm,
        // so the statements below name their schemas.
        odbc_.AddPostgresDataSource("velta_pg_prepare");
        State().platformDir = Host().config().platformDir.string();
        State().dbaUser = server_.user;
        State().dbaPassword = server_.password;
        WriteDsnFile("ROOT.DSN", "general");
        WriteDsnFile("FIRM_001.DSN", "firm001");
        WriteDsnFile("FIRM_002.DSN", "firm002");
        // The schemas stay on the server after a test, so each test drops and builds them anew.
        // RubRec is registered as 3, the general data's; RubFin as 2, the firm's; Shared as 1 with
        // the usage byte 0x01, which is firm 1 alone. Shared has a table in general and in firm001
        // but none in firm002, so a wrongly resolved name shows up in the views.
        Execute({"drop schema if exists general cascade", "drop schema if exists firm001 cascade",
                 "drop schema if exists firm002 cascade", "create schema general", "create schema firm001",
                 "create schema firm002",
                 std::string("create table general.sqlspr (sprspr_cd integer, sqlspr_type integer, ") +
                     "spr_cdlng integer, l_sqlspr text)",
                 "create table general.rstdb (rstdb_rcd integer, rstdb_type integer)",
                 "create table general.rstdbid (rstdbid_id varchar(14), rstdbid_rst integer)",
                 "create table general.rstdbuse (rstdb_rcd integer, rstdbuse_mode bytea)",
                 "insert into general.rstdb values (1, 3), (2, 2), (3, 1)",
                 "insert into general.rstdbid values ('RubRec', 1), ('RubFin', 2), ('Shared', 3)",
                 "insert into general.rstdbuse values (3, '\\x01')", "create table general.shared (id integer)",
                 "create table firm001.shared (id integer)",
                 "create table general.rubrec (id integer, name varchar(20))",
                 "create table firm001.rubfin (id integer, amount integer, stamp integer)",
                 "create table firm002.rubfin (id integer, amount integer, stamp integer)"});
    }
    // A DSN file of the folder whose connection works in the schema.
    void WriteDsnFile(const std::string& file, const std::string& schema) {
        // The kind mero.ora makes these catalogues dialect 2, although the driver below is
        // PostgreSQL's. The search path lets a bare name such as RUBFIN, which the server folds to
        // lower case, reach the table of the file's own schema.
        std::ofstream(folder_ / "DOS" / file)
            << "[DRIVER]\nDRIVER=mero.ora\nDATASOURCE=velta_" << schema << "\nSERVERDSN=" << schema
            << "\n[ODBC]\nDRIVER=PostgreSQL Unicode\nServername=" << server_.host << "\nPort=" << server_.port
            << "\nDatabase=" << server_.database << "\nConnSettings=SET search_path TO " << schema << "\n";
    }
    void Execute(const std::vector<std::string>& statements) {
        testbed::ExecuteOn("velta_pg_prepare", server_.user, server_.password, statements);
    }
    std::vector<std::string> Rows(const std::string& query) {
        return testbed::QueryColumn("velta_pg_prepare", server_.user, server_.password, query);
    }
    void AddText(int directory, int type, int dialect, const std::string& text) {
        std::string quoted;
        // A single quote is doubled as SQL literals require, so 'server' inside a text is sent as
        // ''server'' and stored as it was written.
        for (char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
        Execute({"insert into general.sqlspr values (" + std::to_string(directory) + ", " + std::to_string(type) +
                 ", " + std::to_string(dialect) + ", '" + quoted + "')"});
    }
    int Update() {
        const std::string dos = (folder_ / "DOS").string();
        return UpdateSQLObjects(nullptr, dos.c_str());
    }
    // The objects of a kind in the three schemas, as "schema.name".
    std::vector<std::string> Objects(const std::string& table, const std::string& schemaColumn,
                                     const std::string& nameColumn) {
        // Sorting gives a fixed order to compare with; the server promises none without it.
        return Rows("select " + schemaColumn + " || '.' || " + nameColumn + " from information_schema." + table +
                    " where " + schemaColumn + " in ('general', 'firm001', 'firm002') order by 1");
    }
    // The dialog's events that start with the prefix.
    std::vector<std::string> EventsOf(const std::string& prefix) {
        std::vector<std::string> events;
        for (const std::string& event : Host().transcript().Texts(host::Transcript::Kind::Ui))
            if (event.starts_with(prefix)) events.push_back(event);
        return events;
    }
    std::vector<std::string> LogLines() {
        std::ifstream log(PrivateFolder() / "veltainstall.txt");
        std::vector<std::string> lines;
        for (std::string line; std::getline(log, line);) lines.push_back(line);
        return lines;
    }

    testbed::IsolatedOdbc odbc_;
    testbed::PostgresServer server_;
    std::filesystem::path folder_;
};

TEST_F(ServerObjects, EachFirmGetsItsObjectsFromTheRightTextsAndTheGeneralDataNone) {
    AddText(100, 2, 0,
            "CREATE VIEW v_rub AS select r.id, f.amount from ~RubRec~ r join /*TABLE*/RubFin f on f.id = r.id");
    // Three texts share one name. Dialect 1 does not apply to these firms, and the text of dialect
    // 2 is preferred to the generic one of dialect 0. The log further down names v_dialect once,
    // so the generic text is not created first and then replaced.
    AddText(100, 2, 0, "CREATE VIEW v_dialect AS select 'generic' as kind");
    AddText(100, 2, 1, "CREATE VIEW v_dialect AS select 'server' as kind");
    AddText(100, 2, 2, "CREATE VIEW v_dialect AS select 'oracle' as kind");
    AddText(100, 1, 0,
            "CREATE OR REPLACE FUNCTION f_total() RETURNS bigint AS $$ select sum(amount) from ~RubFin~ $$ "
            "LANGUAGE sql");
    AddText(100, 1, 0,
            "CREATE FUNCTION f_stamp() RETURNS trigger AS $$ begin new.stamp := 1; return new; end $$ "
            "LANGUAGE plpgsql");
    // The trigger calls f_stamp by its bare name, so the function has to exist in the firm's
    // schema first. That holds because type 1 is created before type 3.
    AddText(100, 3, 0,
            "CREATE OR REPLACE TRIGGER t_fin BEFORE INSERT ON /*TABLE*/RubFin FOR EACH ROW EXECUTE "
            "FUNCTION f_stamp()");
    // A text of directory 5386 gives no view in any of the three schemas, which the exact list of
    // views below confirms.
    AddText(5386, 2, 0, "CREATE VIEW v_general AS select 1 as one");
    AddText(200, 2, 0, "CREATE VIEW v_shared AS select id from ~Shared~");

    EXPECT_EQ(Update(), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    EXPECT_EQ(Objects("views", "table_schema", "table_name"),
              (std::vector<std::string>{"firm001.v_dialect", "firm001.v_rub", "firm001.v_shared", "firm002.v_dialect",
                                        "firm002.v_rub", "firm002.v_shared"}));
    EXPECT_EQ(Rows("select kind from firm001.v_dialect union all select kind from firm002.v_dialect"),
              (std::vector<std::string>{"oracle", "oracle"}));
    // The view's own tables show how the names were resolved: rubfin comes from each firm's
    // schema, rubrec from the general one in both.
    EXPECT_EQ(Rows("select distinct table_schema || '.' || table_name from information_schema.view_table_usage "
                   "where view_name = 'v_rub' order by 1"),
              (std::vector<std::string>{"firm001.rubfin", "firm002.rubfin", "general.rubrec"}));
    // Only firm 1 uses the shared table: firm 2 reads the general database's.
    EXPECT_EQ(Rows("select view_schema || ':' || table_schema || '.' || table_name from "
                   "information_schema.view_table_usage where view_name = 'v_shared' order by 1"),
              (std::vector<std::string>{"firm001:firm001.shared", "firm002:general.shared"}));
    EXPECT_EQ(Objects("routines", "routine_schema", "routine_name"),
              (std::vector<std::string>{"firm001.f_stamp", "firm001.f_total", "firm002.f_stamp", "firm002.f_total"}));
    EXPECT_EQ(Objects("triggers", "trigger_schema", "trigger_name"),
              (std::vector<std::string>{"firm001.t_fin", "firm002.t_fin"}));
    // The row goes in with stamp 0, and only the trigger's function sets it to 1, so reading 1
    // proves that both were created in firm002 and are linked.
    Execute({"insert into firm002.rubfin values (1, 5, 0)"});
    EXPECT_EQ(Rows("select stamp from firm002.rubfin"), std::vector<std::string>{"1"});

    // The log holds the last firm's objects, each with its command as it ran.
    const std::vector<std::string> log = LogLines();
    // These four lines must follow one another in the log: a heading and the name, then a heading
    // and the command with the schema already inserted.
    const std::vector<std::string> stamp = {"создание:", "firm002.f_stamp", "команда:",
                                            "CREATE FUNCTION firm002.f_stamp() RETURNS trigger AS $$ begin "
                                            "new.stamp := 1; return new; end $$ LANGUAGE plpgsql"};
    EXPECT_NE(std::search(log.begin(), log.end(), stamp.begin(), stamp.end()), log.end());
    // In the order of directory, type and dialect, whatever order the texts were stored in.
    std::vector<std::string> created;
    // The line after each heading is the object's name; the second test keeps a heading at the
    // very end of the log from reading past it.
    for (auto line = log.begin(); line != log.end(); ++line)
        if (*line == "создание:" && line + 1 != log.end()) created.push_back(*(line + 1));
    // Directory 100 comes before 200, and within it functions (1), views (2) and triggers (3).
    // Texts equal in all three keep the order they were added in, as f_total before f_stamp. The
    // trigger has no schema because PostgreSQL refuses one in its name.
    EXPECT_EQ(created, (std::vector<std::string>{"firm002.f_total", "firm002.f_stamp", "firm002.v_rub",
                                                 "firm002.v_dialect", "t_fin", "firm002.v_shared"}));
    struct stat status {};
    ASSERT_EQ(stat((PrivateFolder() / "veltainstall.txt").c_str(), &status), 0);
    // The mask removes the file type bits; what remains is read and write for the owner and
    // nothing for others.
    EXPECT_EQ(status.st_mode & 0777, 0600U);
}

TEST_F(ServerObjects, ABrokenTextIsToldWithTheServersMessageAndKeepsTheOldObject) {
    // An older view of the same name exists in firm001 only, so the two firms show both outcomes
    // of a failed text: the old object kept, and no object at all.
    Execute({"create view firm001.v_broken as select 'old' as kind"});
    AddText(100, 2, 0, "CREATE VIEW v_broken AS select 100% from");
    AddText(100, 2, 0, "CREATE VIEW v_fine AS select 1 as one");

    EXPECT_EQ(Update(), 1002);
    // The percent sign of "100% from" appears as a question mark in the box, while the server's
    // own message follows unchanged. The "%d" here is a mark for forFirm, not a printf format.
    const std::string told =
        "Ошибка | При создании объекта firm00%d.v_broken возникла ошибка:\n"
        "ERROR: syntax error at or near \"from\";\nError while executing the query\n"
        "Код ошибки 1, SQLState 42601\n\nФрагмент текста:\n"
        "CREATE VIEW firm00%d.v_broken AS select 100? from";
    auto forFirm = [&](char firm) {
        std::string text = told;
        // Each search starts from the beginning again; it ends because the digit put in never
        // forms another "%d". Both places in the message are filled, giving firm001 or firm002.
        for (size_t at = text.find("%d"); at != std::string::npos; at = text.find("%d")) text.replace(at, 2, 1, firm);
        return text;
    };
    // Each firm gives two boxes, one for the object and one for the firm. The second firm is still
    // tried after the first has failed.
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                              forFirm('1'), "Ошибка | Не удалось обновить SQL объекты предприятия FIRM_001.DSN",
                              forFirm('2'), "Ошибка | Не удалось обновить SQL объекты предприятия FIRM_002.DSN"}));
    EXPECT_EQ(Rows("select kind from firm001.v_broken"), std::vector<std::string>{"old"});
    // v_fine was stored after the broken text and still appears in both firms, so one refused text
    // does not stop the ones behind it.
    EXPECT_EQ(Objects("views", "table_schema", "table_name"),
              (std::vector<std::string>{"firm001.v_broken", "firm001.v_fine", "firm002.v_fine"}));
}

TEST_F(ServerObjects, TheLogIsNeverWrittenThroughALink) {
    const std::filesystem::path elsewhere = Host().config().dataRoot / "elsewhere.txt";
    std::ofstream(elsewhere) << "kept";
    // The link takes the log's place before the run. The rebuild must neither follow it nor fail
    // because of it.
    std::filesystem::create_symlink(elsewhere, PrivateFolder() / "veltainstall.txt");
    AddText(100, 2, 0, "CREATE VIEW v_fine AS select 1 as one");
    EXPECT_EQ(Update(), 0);
    std::ifstream kept(elsewhere);
    std::string text;
    std::getline(kept, text);
    // The file has no line end after "kept", so text appended through the link would land on this
    // same line, and truncation would remove it.
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(Objects("views", "table_schema", "table_name"),
              (std::vector<std::string>{"firm001.v_fine", "firm002.v_fine"}));
}

TEST_F(ServerObjects, AFileOfNoFirmIsShownButNotRebuiltAndAFailedConnectionEndsTheRun) {
    AddText(100, 2, 0, "CREATE VIEW v_fine AS select 1 as one");
    std::filesystem::remove(folder_ / "DOS" / "FIRM_001.DSN");
    // FIRM_000 and FIRM_ABC both yield firm number 0, so after this no file belongs to a firm,
    // though both still connect to valid schemas.
    std::filesystem::rename(folder_ / "DOS" / "FIRM_002.DSN", folder_ / "DOS" / "FIRM_000.DSN");
    WriteDsnFile("FIRM_ABC.DSN", "firm001");
    EXPECT_EQ(Update(), 0);
    EXPECT_EQ(EventsOf("dialog 103 1004:"),
              (std::vector<std::string>{"dialog 103 1004: FIRM_000.DSN", "dialog 103 1004: FIRM_ABC.DSN"}));
    // Two files give three positions: the start at 0, then one step for each file, even though
    // neither is rebuilt.
    EXPECT_EQ(EventsOf("dialog 103 1008"),
              (std::vector<std::string>{"dialog 103 1008 at 0", "dialog 103 1008 at 1", "dialog 103 1008 at 2"}));
    EXPECT_EQ(Objects("views", "table_schema", "table_name"), std::vector<std::string>{});

    State().platformDir = (folder_ / "missing").string();
    // The first run left its catalogues marked as connected. Clearing them makes the second run
    // connect again, and so come upon the missing folder.
    State().connectedCatalogues.clear();
    // One box only: the failure ends the run before any firm is tried, so no message about a
    // firm's file follows it.
    EXPECT_EQ(Update(), 1002);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Ошибка | Путь " + State().platformDir + " не найден!"});
}

// Without its log a rebuild shows the indicator in the user's language, a step for every row read,
// whether or not the row makes an object.
TEST_F(ServerObjects, WithoutItsLogARebuildStepsTheIndicatorOverEveryRow) {
    // Three rows but a single view: the second replaces the first for dialect 2, and the third
    // makes nothing. The indicator is still set up for 3 and moved 3 times.
    AddText(100, 2, 0, "CREATE VIEW v_fine AS select 1 as one");
    AddText(100, 2, 2, "CREATE VIEW v_fine AS select 2 as one");
    AddText(5386, 2, 0, "CREATE VIEW v_general AS select 1 as one");
    ASSERT_EQ(Update(), 0);
    struct Case {
        uint8_t language;
        const char* title;
    };
    for (const Case& c : {Case{1, "Создание объектов базы ..."}, Case{2, "Створення об'єктів бази ..."}}) {
        Host().systemInfo().language = c.language;
        // The transcript gathers calls for the whole test, so without this the second language
        // would also see the first one's indicator calls.
        Host().transcript().Clear();
        EXPECT_EQ(s_UpdateSQLSrvObjectsFull(folder_.string(), kOracleDialect, 1, 0, false), kObjectsRebuilt);
        EXPECT_EQ(CallsOf("KAVUNE."),
                  (std::vector<std::string>{"KAVUNE.s_InitIndic2_(\"" + std::string(c.title) + "\", 3, ptr, ptr)",
                                            "KAVUNE.s_RedrawIndic_(1, null)", "KAVUNE.s_RedrawIndic_(2, null)",
                                            "KAVUNE.s_RedrawIndic_(3, null)", "KAVUNE.s_TermIndic_()"}));
    }
    // The view was made by Update and by both passes of the loop from a plain CREATE VIEW, so a
    // rebuild has to cope with an object that is already there.
    EXPECT_EQ(Rows("select one from firm001.v_fine"), std::vector<std::string>{"2"});
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// The texts and the registry are read through data sets on the general catalogue, the texts' with the
// flag -1: a registry query the server refuses leaves every table the general database's, and a
// texts' query it refuses ends the rebuild with 2.
TEST_F(ServerObjects, RefusedQueriesOfTheGeneralCatalogueAnswerAsTheirCallersSay) {
    // With the usage table gone the registry cannot be read. Firm 1, which otherwise gets
    // firm001.shared, now reads general.shared like firm 2, and the rebuild still answers 0.
    Execute({"drop table general.rstdbuse"});
    AddText(200, 2, 0, "CREATE VIEW v_shared AS select id from ~Shared~");

    EXPECT_EQ(Update(), 0);
    EXPECT_EQ(Rows("select view_schema || ':' || table_schema || '.' || table_name from "
                   "information_schema.view_table_usage where view_name = 'v_shared' order by 1"),
              (std::vector<std::string>{"firm001:general.shared", "firm002:general.shared"}));
    const std::vector<std::string> perFirm = {"dataset.SetText tmpSQLSpr DSQ=QZSRV:DAT -1",
                                              "dataset.SetText tmpRstDb DSQ=QZSRV:DAT 0"};
    // The texts and the registry are read afresh for each firm, texts first, so two firms make the
    // same pair of calls twice.
    std::vector<std::string> expected = perFirm;
    expected.insert(expected.end(), perFirm.begin(), perFirm.end());
    EXPECT_EQ(CallsOf("dataset.SetText"), expected);

    Execute({"drop table general.sqlspr"});
    // Called directly for firm 1, the function reports the refusal only by its result; the box
    // list below stays empty.
    EXPECT_EQ(s_UpdateSQLSrvObjectsFull(folder_.string(), kOracleDialect, 1, 0, true), kTextQueryRefused);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// The conversion's constraints of an Oracle catalogue, on the compatibility schema's all_constraints.
class TempConstraints : public test::HostTest {
protected:
    void SetUp() override {
        StartHost();
        const std::filesystem::path root = Host().config().dataRoot / "velta";
        std::filesystem::create_directories(root / "DOS");
        dataPath_ = (root / "DAT").string();
        server_ = testbed::RunningPostgres();
        State().platformDir = Host().config().platformDir.string();
        State().dbaUser = server_.user;
        State().dbaPassword = server_.password;
        dsnFile_ = (root / "DOS" / "ROOT.DSN").string();
        // SERVERDSN names the schema whose constraints are to go, tmpcnv. The database is the
        // compatibility one, since all_constraints is an Oracle view that PostgreSQL does not have
        // itself.
        std::ofstream(dsnFile_) << "[DRIVER]\nDRIVER=Mero.Ora\nDATASOURCE=velta_ora\nSERVERDSN=tmpcnv\n[ODBC]\n"
                                << "DRIVER=PostgreSQL Unicode\nServername=" << server_.host << "\nPort=" << server_.port
                                << "\nDatabase=velta_compat\n";
    }
    void Execute(const std::vector<std::string>& statements) {
        testbed::ExecuteOn("velta_ora", server_.user, server_.password, statements);
    }

    testbed::IsolatedOdbc odbc_;
    testbed::PostgresServer server_;
    std::string dataPath_;
    std::string dsnFile_;
};

TEST_F(TempConstraints, OnlyTheConversionsConstraintsOfTheSchemaAreDropped) {
    // Execute uses the data source velta_ora, which the fixture only writes into the DSN file, so
    // this connection has to come before the first statement.
    ASSERT_EQ(ConnectFromDsnFile(nullptr, dsnFile_, dataPath_), 0);
    // "CXC99N9V9" has other characters where "C_C__N_V_1" has underscores. A LIKE pattern with
    // unescaped underscores would match both, so its survival shows they are compared literally.
    // The table name with a space and mixed case works only if it is quoted in the drop, and the
    // constraint in othercnv checks that the schema limits the search.
    Execute({"drop schema if exists tmpcnv cascade", "drop schema if exists othercnv cascade", "create schema tmpcnv",
             "create schema othercnv", "create table tmpcnv.\"Acct Two\" (id integer)",
             "create table othercnv.acct (id integer)",
             "alter table tmpcnv.\"Acct Two\" add constraint \"C_C__N_V_1\" check (id > 0)",
             "alter table tmpcnv.\"Acct Two\" add constraint \"CXC99N9V9\" check (id < 100)",
             "alter table othercnv.acct add constraint \"C_C__N_V_2\" check (id > 0)"});
    // The path ends in a backslash here but not in the call that connected; both forms have to
    // lead to the same catalogue.
    DropTempConstraints(dataPath_ + "\\", 0);
    EXPECT_EQ(testbed::QueryColumn("velta_ora", server_.user, server_.password,
                                   "select owner || '.' || table_name || '.' || constraint_name from all_constraints "
                                   "where owner in ('tmpcnv', 'othercnv') order by 1"),
              (std::vector<std::string>{"othercnv.acct.C_C__N_V_2", "tmpcnv.Acct Two.CXC99N9V9"}));
}

}  // namespace
}  // namespace velta::penrook
