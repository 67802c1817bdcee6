// The long-operation frame under the host: BaseDropEx's worker beside its progress dialog on real
// data sources, Cancel, the connection's codes and login, the switch to Ukrainian texts.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "catalogue_connection.h"
#include "connect_params.h"
#include "exports.h"
#include "host_fixture.h"
#include "long_operation.h"
#include "maltorn/boxes.h"
#include "odbc_statements.h"
#include "odbc_testbed.h"
#include "platform/database/db_object.h"
#include "platform/platform.h"
#include "postgres_testbed.h"
#include "profile.h"
#include "progress_dialogs.h"
#include "system/system_layer.h"
#include "velta/module.h"
#include "velta/system_access.h"
#include "working_state.h"

namespace velta::penrook {
namespace {

// The connection is named after this path with its backslashes turned into underscores, which is
// why later checks look for C:_VELTA_DAT.
constexpr const char* kDataPath = "C:\\VELTA\\DAT";
constexpr int kYes = 6;
constexpr int kNo = 7;

// Gives a test a running host, a private ODBC configuration and a SQLite database holding T1, T2
// and T3. The tests inspect that database through their own data source velta_prepare, so what
// they see does not depend on the library's connection.
class Frame : public test::HostTest {
protected:
    void SetUp() override {
        StartHost();
        folder_ = Host().config().dataRoot;
        std::filesystem::create_directories(folder_ / "DOS");
        database_ = folder_ / "catalogue.sqlite";
        odbc_.AddSqliteDataSource("velta_prepare", database_);
        testbed::ExecuteOn("velta_prepare", "", "",
                           {"create table T1 (a int)", "create table T2 (a int)", "create table T3 (a int)"});
    }
    // A root DSN file of the kind over the ODBC driver and data source, with further [ODBC] lines.
    std::string WriteDsnFile(const std::string& kind, const std::string& driver, const std::string& dataSource,
                             const std::string& odbcLines, const std::string& name = "ROOT.DSN") {
        const std::filesystem::path file = folder_ / "DOS" / name;
        // The temporary stream closes at the end of the statement, so the file is complete when
        // its path is returned. The extra lines land in [ODBC] and have to bring their own line
        // ends.
        std::ofstream(file) << "[DRIVER]\nDRIVER=" << kind << "\nDATASOURCE=" << dataSource
                            << "\nSERVERDSN=sysdb\n[ODBC]\nDRIVER=" << driver << "\n"
                            << odbcLines;
        return file.string();
    }
    std::string SqliteDsnFile(const std::string& kind = "MERO.MSS", const std::string& lines = "",
                              const std::string& name = "ROOT.DSN") {
        // The fixture does not set up velta_catalogue: the library makes this source itself from
        // the [ODBC] lines, whereas velta_prepare belongs to the tests.
        return WriteDsnFile(kind, "SQLite3", "velta_catalogue", "Database=" + database_.string() + "\n" + lines, name);
    }
    std::string PlatformDir() { return Host().config().platformDir.string(); }
    int DropTables(const std::string& dsnFile, const std::string& platformDir, const char* user = "dba",
                   const char* password = "pw") {
        return BaseDropEx(nullptr, dsnFile.c_str(), kDataPath, folder_.c_str(), platformDir.c_str(), "Удаление таблиц",
                          user, password);
    }
    std::vector<std::string> Tables() {
        return testbed::QueryColumn("velta_prepare", "", "",
                                    "select name from sqlite_master where type = 'table' order by name");
    }
    std::vector<std::string> Events() { return Host().transcript().Texts(host::Transcript::Kind::Ui); }
    int Connect(const std::string& dsnFile) {
        // ConnectFromDsnFile takes the platform directory from the working state, so it has to be
        // set before the call. This way in skips the worker and the progress dialog.
        State().platformDir = PlatformDir();
        return ConnectFromDsnFile(nullptr, dsnFile, kDataPath);
    }

    testbed::IsolatedOdbc odbc_;
    std::filesystem::path folder_;
    std::filesystem::path database_;
};

TEST_F(Frame, BaseDropExDropsEveryTableBesideItsProgress) {
    EXPECT_EQ(DropTables(SqliteDsnFile(), PlatformDir()), 0);
    EXPECT_TRUE(Tables().empty());
    // Control 1003 carries the total and 1002 the current table. The total is the finished tables
    // times 100 divided by 3, cut to a whole number: 0, 33, 66, 100.
    EXPECT_EQ(Events(), (std::vector<std::string>{"dialog 9 opens", "dialog 9: Удаление таблиц", "dialog 9 1003 at 0",
                                                  "dialog 9 1005: T1", "dialog 9 1002 at 100", "dialog 9 1003 at 33",
                                                  "dialog 9 1005: T2", "dialog 9 1002 at 100", "dialog 9 1003 at 66",
                                                  "dialog 9 1005: T3", "dialog 9 1002 at 100", "dialog 9 1003 at 100",
                                                  "dialog 9 ends: 0"}));
    EXPECT_EQ(CallsOf("env.RegisterModule"), std::vector<std::string>{"env.RegisterModule BaseFlooder"});
}

TEST_F(Frame, CancelAsksAndYesStopsAtTheWorkersNextTest) {
    struct Case {
        int answer;
        int result;
        std::vector<std::string> left;
    };
    // The second runs to its end: Cancel is clear again when an operation starts.
    const Case cases[] = {{kYes, 1001, {"T3"}}, {kNo, 0, {}}};
    for (const Case& c : cases) {
        // The first row leaves T3 behind, so missing tables are created again and both rows start
        // with three.
        testbed::ExecuteOn("velta_prepare", "", "",
                           {"create table if not exists T1 (a int)", "create table if not exists T2 (a int)",
                            "create table if not exists T3 (a int)"});
        Host().transcript().Clear();
        // Cancel is pressed when the current-table text becomes T2. By then T1 is gone; the drop
        // of T2 still completes, and after Yes the worker stops at its next test, leaving T3.
        // After No it drops the rest.
        Host().system().dialogs().Queue({host::DialogAction::Kind::Cancel, kCurrentText, "T2", {}});
        Host().boxes().PushAnswer(c.answer);
        EXPECT_EQ(DropTables(SqliteDsnFile(), PlatformDir()), c.result) << c.answer;
        EXPECT_EQ(Tables(), c.left) << c.answer;
        EXPECT_EQ(BoxTexts(),
                  std::vector<std::string>{"Предупреждение | Вы действительно хотите отменить загрузку баз?"});
        const std::vector<std::string> events = Events();
        // Yes disables the Cancel button, so it cannot be pressed again while the worker finishes;
        // No leaves it usable.
        EXPECT_EQ(std::count(events.begin(), events.end(), "dialog 9 2 disabled"), c.answer == kYes ? 1 : 0);
        // Nothing moves while the question is open: the answer follows the question at once.
        const auto& entries = Host().transcript().Entries();
        const auto question = std::find_if(entries.begin(), entries.end(), [](const host::Transcript::Entry& entry) {
            return entry.kind == host::Transcript::Kind::Box;
        });
        ASSERT_NE(question, entries.end());
        ASSERT_NE(question + 1, entries.end());
        EXPECT_EQ((question + 1)->kind, host::Transcript::Kind::Answer) << (question + 1)->text;
    }
}

TEST_F(Frame, AHeldWorkerWaitsWhereItTestsCancelAndNoThreadIsSuspended) {
    WorkerGate gate;
    // The gate is held before the thread starts, so the thread is sure to stop in MayGoOn. An
    // outcome of 0 then shows that the call has not returned.
    gate.Hold();
    std::atomic<int> outcome{0};
    std::thread worker([&] { outcome = gate.MayGoOn() ? 1 : 2; });
    while (!gate.WorkerHeld()) std::this_thread::yield();
    EXPECT_EQ(outcome, 0);
    // The request comes before the release. The other way round, the worker could leave MayGoOn
    // with true and store 1 before the request was seen.
    gate.RequestCancel();
    gate.Release();
    worker.join();
    EXPECT_EQ(outcome, 2);
}

TEST_F(Frame, ADialogThatCannotOpenEndsTheWorkerWith1002) {
    std::atomic<bool> started{false};
    std::atomic<bool> ended{false};
    // Dialog 77 cannot be opened, so the worker waiting in WaitForStart has to be woken with
    // false. RunLongOperation must also wait until the worker has finished: started and ended are
    // locals captured by reference and are read right after the return.
    EXPECT_EQ(RunLongOperation(nullptr, 77, StoreDialogProc,
                               [&] {
                                   started = WaitForStart();
                                   ended = true;
                               }),
              1002);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(started);
}

TEST_F(Frame, ATableNotDroppedAnswers1002AfterTheOthersWereTried) {
    // SQLite lists its sequence table first and refuses to drop it.
    testbed::ExecuteOn(
        "velta_prepare", "", "",
        {"drop table T1", "drop table T2", "drop table T3", "create table t1 (id integer primary key autoincrement)",
         "insert into t1 default values", "create table u2 (a int)"});
    // The failure is remembered and does not stop the loop: sqlite_sequence fails first, t1 and u2
    // are still dropped, and the result is 1002. The box is headed by the table's name.
    EXPECT_EQ(DropTables(SqliteDsnFile(), PlatformDir()), 1002);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"sqlite_sequence | Ошибка удаления таблицы 00000001"});
    EXPECT_EQ(Tables(), std::vector<std::string>{"sqlite_sequence"});
}

TEST_F(Frame, AFailedBindingOrAnOverlongPlatformDirectoryEndsTheConnectionWith1002) {
    // Just two of the platform's libraries are linked here, so the one that provides IMeroDB is
    // absent from the folder. With the interface refused by the platform too, no way of binding is
    // left.
    const std::filesystem::path partial = folder_ / "platform";
    std::filesystem::create_directories(partial);
    for (const char* library : {"Mero50.so", "Mero50en.so"})
        std::filesystem::create_symlink(Host().config().platformDir / library, partial / library);
    Host().platform().Refuse(IID_IMeroDB);  // nor registered in the system
    State().platformDir = partial.string();
    EXPECT_EQ(ConnectFromDsnFile(nullptr, SqliteDsnFile(), kDataPath), 1002);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                              "Получение интерфейса IMeroDB | Ошибка загрузки модуля MERO50.DB\nКод ошибки 80004005"});
    EXPECT_TRUE(CallsOf("db.").empty());

    // With the separator the path has 201 characters whatever the length of folder_, provided that
    // is not above 200. The directory is really created, so the length and not a missing path
    // causes the failure.
    const std::filesystem::path overlong = folder_ / std::string(200 - folder_.string().size(), 'p');
    std::filesystem::create_directories(overlong);
    State().platformDir = overlong.string();
    EXPECT_EQ(ConnectFromDsnFile(nullptr, SqliteDsnFile(), kDataPath), 1002);
    // The overlong path is not stored even in part; the directory of the previous attempt stays in
    // force.
    EXPECT_EQ(std::string(rt::g_platformDirectory), partial.string());
}

TEST_F(Frame, ConnectionCodes) {
    odbc_.AddDriver("SQLite plain", VELTA_SQLITE_ODBC_DRIVER);
    struct Case {
        const char* name;
        std::string dsnFile;
        std::string platformDir;
        int result;
        std::vector<std::string> boxes;
    };
    const std::string missing = (folder_ / "DOS" / "NONE.DSN").string();
    // The DSN files are written while this table is built, before the first row runs. They need
    // different names, or the last one written would serve for the others.
    const Case cases[] = {
        {"no DSN file", missing, PlatformDir(), 1002, {"Ошибка | Файл " + missing + " не найден!"}},
        {"no platform directory",
         SqliteDsnFile(),
         "/nonexistent/platform",
         1002,
         {"Ошибка | Путь /nonexistent/platform не найден!"}},
        {"no setup library",
         WriteDsnFile("MERO.MSS", "SQLite plain", "velta_plain", "Database=x\n", "PLAIN.DSN"),
         PlatformDir(),
         10,
         {"Ошибка | Ошибка создания системного DSN\nGeneral installer error\n"}},
        {"MKD without server name",
         SqliteDsnFile("MERO.MKD", "SERVERNAME=-\nSERVERDSN=sysdb\n", "MKD1.DSN"),
         PlatformDir(),
         9,
         {}},
        {"MKD without server database",
         SqliteDsnFile("MERO.MKD", "SERVERNAME=srv.example\n", "MKD2.DSN"),
         PlatformDir(),
         10,
         {}},
    };
    for (const Case& c : cases) {
        Host().transcript().Clear();
        // Code 10 has two causes, told apart by the box: a failed installer shows its message, a
        // missing server database shows nothing. A server name of - counts as missing and gives 9.
        // The SERVERDSN that WriteDsnFile puts in [DRIVER] does not make up for one missing in
        // [ODBC].
        EXPECT_EQ(DropTables(c.dsnFile, c.platformDir), c.result) << c.name;
        EXPECT_EQ(BoxTexts(), c.boxes) << c.name;
    }
    EXPECT_EQ(Tables(), (std::vector<std::string>{"T1", "T2", "T3"}));
}

TEST_F(Frame, AnMkdServerNameIsWrittenBackShortAndNamesTheUri) {
    const std::string dsn = SqliteDsnFile("MERO.MKD", "SERVERNAME=127.0.0.1\nSERVERDSN=sysdb\n");
    const std::string before = Profile::Read(dsn).Value("ODBC", "SERVERNAME", "");
    EXPECT_EQ(before, "127.0.0.1");
    EXPECT_EQ(Connect(dsn), 0);
    EXPECT_EQ(Profile::Read(dsn).Value("ODBC", "SERVERNAME", ""), "localhost");
    TypedValue uri;
    ASSERT_EQ(Host().platform().db().GetConnectParam("C:_VELTA_DAT", "DBURI", &uri), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(uri.value), "btrv://%slocalhost/sysdb?%sdbfile=%s");
}

TEST_F(Frame, AnMkdFileWithoutServerNameStaysUnchanged) {
    const std::string dsn = SqliteDsnFile("MERO.MKD", "SERVERNAME=\nSERVERDSN=sysdb\n");
    std::ifstream before(dsn);
    const std::string text((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
    // An empty name gives 9 just as a dash does. The whole text is compared, so even a rewrite
    // that kept the values but changed their form would be noticed.
    EXPECT_EQ(Connect(dsn), 9);
    std::ifstream after(dsn);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), text);
}

TEST_F(Frame, TheConnectionIsKeptPerCatalogue) {
    EXPECT_EQ(Connect(SqliteDsnFile()), 0);
    EXPECT_EQ(Connect(SqliteDsnFile()), 0);
    EXPECT_EQ(CallsOf("db.Connect").size(), 1U);
    // Another installation's catalogue is connected, not the first one's reused.
    const std::filesystem::path other = folder_ / "other.sqlite";
    odbc_.AddSqliteDataSource("velta_other_prepare", other);
    testbed::ExecuteOn("velta_other_prepare", "", "", {"create table B1 (a int)"});
    const std::filesystem::path otherDsn = folder_ / "OTHER.DSN";
    std::ofstream(otherDsn) << "[DRIVER]\nDRIVER=MERO.MSS\nDATASOURCE=velta_other\n[ODBC]\nDRIVER=SQLite3\nDatabase="
                            << other.string() << "\n";
    // Both installations use the same kDataPath, so that path alone cannot identify a connection.
    // If the first one were reused here, T1 to T3 would be dropped and B1 would stay.
    EXPECT_EQ(DropTables(otherDsn.string(), PlatformDir()), 0);
    EXPECT_EQ(Tables(), (std::vector<std::string>{"T1", "T2", "T3"}));
    EXPECT_TRUE(testbed::QueryColumn("velta_other_prepare", "", "", "select name from sqlite_master").empty());
}

TEST_F(Frame, TheRootsListLeavesOutDriverEntriesAndAFirmsKeepsThem) {
    ASSERT_EQ(Connect(SqliteDsnFile()), 0);
    // The [ODBC] section has a DRIVER=SQLite3 as well. For the root it must not be passed on, as
    // it would take the place of the kind MERO.MSS under the same key.
    EXPECT_EQ(CallsOf("db.SetConnectParam C:_VELTA_DAT DRIVER="),
              std::vector<std::string>{"db.SetConnectParam C:_VELTA_DAT DRIVER=MERO.MSS"});
    std::filesystem::copy_file(SqliteDsnFile(), folder_ / "DOS" / "FIRM_001.DSN");
    EXPECT_EQ(ForEachFirmDsn(nullptr, folder_.string()), 0);
    const std::string firmList = folder_.string() + "_DAT_FIRM_001";
    // For a firm that entry does get through, but the kind is set once more after it, so the last
    // value is again MERO.MSS. Another order would leave SQLite3 in force.
    EXPECT_EQ(CallsOf("db.SetConnectParam " + firmList + " DRIVER="),
              (std::vector<std::string>{"db.SetConnectParam " + firmList + " DRIVER=MERO.MSS",
                                        "db.SetConnectParam " + firmList + " DRIVER=SQLite3",
                                        "db.SetConnectParam " + firmList + " DRIVER=MERO.MSS"}));
    EXPECT_EQ(CallsOf("db.Connect CONNECT=" + firmList),
              std::vector<std::string>{"db.Connect CONNECT=" + firmList + ": 0"});
}

TEST_F(Frame, SetTransleteTranslatesWholeCaptionsAtTheNextTickAndSwitchesTheLoginDialog) {
    EXPECT_EQ(SSetTranslete(), 1);
    EXPECT_EQ(SSetTranslete(), 1);
    EXPECT_EQ(Host().system().dialogs().TimerCount(), 1U);
    // The dialog takes a plain function pointer, so the lambda may not capture; a static local can
    // be used without capturing.
    static bool checked;
    auto proc = [](void* dialog, uint32_t message, uintptr_t, intptr_t) -> intptr_t {
        const SystemApi* system = rt::Sys();
        if (message == kWmInitDialog) {
            // The command branch expects this caption unchanged, while Cancel's has become
            // Відміна: translation goes by whole captions, not by parts of them.
            system->SetWindowText(system->GetDlgItem(dialog, kIdOk), "Отменить");
            return 1;
        }
        if (message != kWmCommand) return 0;
        char text[64];
        system->GetWindowText(system->GetDlgItem(dialog, kIdCancel), text, sizeof text);
        checked = std::string(text) == "Відміна";
        system->GetWindowText(system->GetDlgItem(dialog, kIdOk), text, sizeof text);
        checked = checked && std::string(text) == "Отменить";
        system->EndDialog(dialog, 1);
        return 1;
    };
    // The tick has to come first: it fires the translation, and the login after it presses the
    // button whose command runs the checks and closes the dialog.
    Host().system().dialogs().Queue({host::DialogAction::Kind::Tick});
    Host().system().dialogs().Queue({host::DialogAction::Kind::Login, 0, "dba", "pw"});
    EXPECT_EQ(rt::Sys()->DialogBoxParam(nullptr, kRussianLoginDialog, nullptr, proc, 0), 1);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(State().russianTexts);
}

// Adds to Frame a DSN file over a test driver that refuses the password the fixture stores, so
// that connecting has to ask for the login. The base SetUp runs first because WriteDsnFile needs
// its folders.
class Login : public Frame {
protected:
    void SetUp() override {
        Frame::SetUp();
        odbc_.AddDriver("Velta Test", VELTA_TEST_ODBC_DRIVER, VELTA_ODBC_SETUP);
        dsnFile_ = WriteDsnFile("MERO.MSS", "Velta Test", "velta_login", "");
        State().dbaUser = "dba";
        State().dbaPassword = "wrong";
    }
    std::string dsnFile_;
};

TEST_F(Login, ARefusedAuthorisationAsksForTheDbaUntilItConnectsOrIsCancelled) {
    using Kind = host::DialogAction::Kind;
    struct Case {
        const char* name;
        std::vector<host::DialogAction> script;
        std::vector<int> answers;
        int result;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"Cancel, Yes",
         {{Kind::Cancel}},
         {kYes},
         1001,
         {"dialog 102 opens", "dialog 102 button 2", "dialog 102 ends: 2"}},
        {"Cancel, No, then the right entries",
         {{Kind::Cancel}, {Kind::Login, 0, "dba2", "right"}},
         {kNo},
         0,
         {"dialog 102 opens", "dialog 102 button 2", "dialog 102 1001: dba2", "dialog 102 1002: ********",
          "dialog 102 button 1", "dialog 102 ends: 1"}},
        {"wrong entries, then the right ones",
         {{Kind::Login, 0, "dba3", "bad"}, {Kind::Login, 0, "dba3", "right"}},
         {},
         0,
         {"dialog 102 opens", "dialog 102 1001: dba3", "dialog 102 1002: ********", "dialog 102 button 1",
          "dialog 102 ends: 1", "dialog 102 opens", "dialog 102 1001: dba3", "dialog 102 1002: ********",
          "dialog 102 button 1", "dialog 102 ends: 1"}},
    };
    for (const Case& c : cases) {
        Host().transcript().Clear();
        // Without this the connection kept from a successful row would be reused and no dialog
        // would open. The password is reset because a successful login stores its entries in the
        // state; the user name carries over.
        State().connectedCatalogues.clear();
        State().dbaPassword = "wrong";
        for (const host::DialogAction& action : c.script) Host().system().dialogs().Queue(action);
        for (int answer : c.answers) Host().boxes().PushAnswer(answer);
        EXPECT_EQ(Connect(dsnFile_), c.result) << c.name;
        // After Cancel and No the same dialog stays open, so dialog 102 opens just once; wrong
        // entries end it, and it opens anew.
        EXPECT_EQ(Events(), c.events) << c.name;
        EXPECT_TRUE(Host().system().dialogs().Pending().empty()) << c.name;
    }
    // The entries stay for later calls, and the password never reaches the transcript.
    EXPECT_EQ(State().dbaUser, "dba3");
    // The transcript is cleared per row and now holds the last one, in which this password was
    // typed, so the search below has something to catch. The mask has eight characters for bad and
    // right alike and does not give away the length.
    EXPECT_EQ(State().dbaPassword, "right");
    for (const auto& entry : Host().transcript().Entries())
        EXPECT_EQ(entry.text.find("right"), std::string::npos) << entry.text;
}

TEST_F(Login, AWrongPostgresPasswordShowsTheDriversMessage) {
    const testbed::PostgresServer server = testbed::RunningPostgres();
    const std::string dsn =
        WriteDsnFile("MERO.MSS", "PostgreSQL Unicode", "velta_pg",
                     "Servername=" + server.host + "\nPort=" + server.port + "\nDatabase=" + server.database + "\n");
    // The user is the server's own and the password is wrong, so the server refuses the login.
    // This failure gives 65535, which is also what the progress dialog ends with, after one box
    // with the driver's text. Just a part of that text is looked for, as the rest is the driver's
    // own wording.
    EXPECT_EQ(DropTables(dsn, PlatformDir(), server.user.c_str(), "not-the-password"), 65535);
    const std::vector<std::string> boxes = BoxTexts();
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_TRUE(boxes[0].starts_with("Ошибка | ")) << boxes[0];
    EXPECT_NE(boxes[0].find("password authentication failed"), std::string::npos) << boxes[0];
    EXPECT_EQ(Events().back(), "dialog 9 ends: 65535");
}

}  // namespace
}  // namespace velta::penrook
