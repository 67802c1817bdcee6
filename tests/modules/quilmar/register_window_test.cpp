// The budget register through TestQuilmarRoutines: its rows with requisites, periods and styles, the
// menu states, deleting, the status change under the visa rule, the check flag and the plan/fact switch.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "budget_stations.h"
#include "core/transcript.h"
#include "maltorn/boxes.h"
#include "porvek6/journals.h"
#include "quentar/module_state.h"
#include "query_rows.h"
#include "quilmar_fixture.h"
#include "register_window_routines.h"
#include "routines_exports.h"
#include "selvan/structure_choice.h"
#include "storage/connection.h"
#include "storage/schema_files.h"
#include "storage/write_faults.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/quentar.h"
#include "windows/window_system.h"

namespace velta::test {
namespace {

namespace register_window = decl::test_quilmar_register_window;

constexpr int32_t kAll = 0xFFFE;

// Once the status dialog has opened, writes the text through the other connection right before the
// station's connection next begins a transaction: what the station read before that does not see it.
class WriteBeforeTheStatusWrite {
public:
    WriteBeforeTheStatusWrite(host::Host& host, storage::Connection& station, storage::Connection& other,
                              const char* text)
        : host_(host), station_(station), other_(other), text_(text) {
        host_.SetEcho([this](const host::Transcript::Entry& entry) {
            if (entry.text == "form FIN\\wSelvanCStat opened") dialogOpened_ = true;
        });
        sqlite3_trace_v2(station_.Handle(), SQLITE_TRACE_STMT, &WriteBeforeTheStatusWrite::OnStatement, this);
    }
    ~WriteBeforeTheStatusWrite() {
        sqlite3_trace_v2(station_.Handle(), 0, nullptr, nullptr);
        host_.SetEcho({});
    }
    WriteBeforeTheStatusWrite(const WriteBeforeTheStatusWrite&) = delete;
    WriteBeforeTheStatusWrite& operator=(const WriteBeforeTheStatusWrite&) = delete;
    bool Written() const { return written_; }

private:
    static int OnStatement(unsigned /*event*/, void* self, void* /*statement*/, void* text) {
        auto& write = *static_cast<WriteBeforeTheStatusWrite*>(self);
        if (!write.dialogOpened_ || write.written_ ||
            !std::string_view(static_cast<const char*>(text)).starts_with("BEGIN"))
            return 0;
        write.written_ = true;
        write.other_.Execute(write.text_);
        return 0;
    }

    host::Host& host_;
    storage::Connection& station_;
    storage::Connection& other_;
    const char* text_;
    bool dialogOpened_ = false;
    bool written_ = false;
};

// Structures 5 "S5" and 6 "S6"; budgets 801 (status 0) and 802 (status 1) of structure 5 in journal 1,
// 803 (status 2) of structure 5 in journal 2, 804 of structure 6 in journal 1. 801's placements name
// the items 1001 "1 Фонд" and 1002 "2210 Предмети" (and one without a place), 802's an item that does
// not exist. A plan row of 802 is owned by 802. 801 and 802 have a row each in BdjChain and BdjResLst.
class BudgetRegister : public QuilmarTest {
protected:
    void SetUp() override { StartAndSeed(); }
    void StartAndSeed() {
        Start("TestQuilmarRoutines", Config("TestQuilmarRoutines"));
        storage::CreateSchemaTables(Database(), Host().config().resourceDir / "schema");
        Seed();
    }
    void Seed() {
        Database().Execute(
            "DELETE FROM BdjStr; DELETE FROM Bdj; DELETE FROM BdjPlcRcv; DELETE FROM XANL; DELETE FROM BdjParam; "
            "DELETE FROM JRDeny; DELETE FROM BdjVisaDepend; DELETE FROM BdjVisaMarks; DELETE FROM UserToRole;"
            "DELETE FROM BdjChain; DELETE FROM BdjResLst;"
            "INSERT INTO BdjChain (Bdj_Rcd) VALUES (801), (802); INSERT INTO BdjResLst (Bdj_Rcd) VALUES (801), (802);"
            "INSERT INTO BdjStr (BdjStr_Rcd, BdjStr_Cd, BdjStr_Nm, BdjStr_Grp) VALUES (5, 'S5', 'Структура 5', 1), "
            "(6, 'S6', 'Структура 6', 2);"
            "INSERT INTO Bdj (Bdj_Rcd, BdjStr_Rcd, Bdj_Jrn, Bdj_DatStart, Bdj_DatEnd, Bdj_Nmr, Bdj_Stat, Bdj_IsCheck) "
            "VALUES (801, 5, 1, '2024-01-01', '2024-12-31', 'Б-1', 0, 0), "
            "(802, 5, 1, '2024-04-01', '2024-06-30', 'Б-2', 1, 0), "
            "(803, 5, 2, '2024-07-01', '2024-09-30', 'Б-3', 2, 0), "
            "(804, 6, 1, '2024-01-01', '2024-03-31', 'Б-4', 0, 0);"
            "INSERT INTO BdjPlcRcv (Bdj_Rcd, BdjSR_Rcv, BdjSR_Place, BdjPR_AnlRcd) VALUES (801, 28, 1, 1001), "
            "(801, 29, 2, 1002), (801, 30, 0, 1003), (802, 28, 1, 9999);"
            "INSERT INTO XANL (XANL_RCD, XANL_KRT, XANL_CD, XANL_NM) VALUES (1001, 28, '1', 'Фонд'), "
            "(1002, 29, '2210', 'Предмети'), (1003, 30, '9', 'Лишняя');"
            "INSERT INTO BdjParam (Bdj_Rcd, BdjCh_Rcd, BdjP_DateB, BdjP_DateE, BdjP_Sm, BdjK_Rcd, BdjP_Owner) VALUES "
            "(801, 1, '2024-04-01', '2024-04-30', 1000000, 0, 802)");
    }
    storage::Connection& Database() { return Service().Catalogue().WorkConnection(); }
    // A connection of its own to the databases the station's connection has, as another station's.
    std::unique_ptr<storage::Connection> SecondConnection() {
        auto other = std::make_unique<storage::Connection>(Database().File(), std::chrono::milliseconds(1000));
        for (const std::string& attached :
             QueryRows(Database(), "SELECT name || '|' || file FROM pragma_database_list WHERE seq > 1", 1)) {
            const size_t bar = attached.find('|');
            other->Attach(attached.substr(bar + 1), attached.substr(0, bar));
        }
        return other;
    }
    host::UiScript& Script() { return Host().windows().script(); }
    std::string Drive(const std::string& steps, int32_t journal = 1, int32_t structure = 5, int32_t key = 0) {
        char text[8192] = {};
        EXPECT_EQ(Call<register_window::f_DriveRegister_>(key, journal, structure, steps.c_str(), text,
                                                          uint32_t{sizeof text}),
                  1);
        return text;
    }
    std::vector<std::string> Budgets() {
        return QueryRows(Database(), "SELECT Bdj_Rcd, Bdj_Jrn, Bdj_Stat, Bdj_IsCheck FROM Bdj ORDER BY Bdj_Rcd", 4);
    }
    uint16_t Day(int32_t year, int32_t month, int32_t day) {
        decl::test_quilmar_routines::DateParts parts;
        Call<decl::test_quilmar_routines::f_DateFromDMY_>(day, month, year, &parts);
        return parts.number;
    }
    void Deny(int32_t journal, int32_t action) {
        Database().Execute("INSERT INTO JRDeny (JRDeny_Jrn, JRDeny_Action) VALUES (" + std::to_string(journal) + ", " +
                           std::to_string(action) + ")");
    }
};

// 801's requisites are read once; 802's placements name no item and 803 has none: theirs are read at
// each showing.
TEST_F(BudgetRegister, RowsShowRequisitesPeriodsAndStatusStyles) {
    const std::string text = Drive("rows;rows", kAll);
    const std::string rows =
        "801|1 Фонд.2210 Предмети|01 Январь 2024 - 31 Декабрь 2024 802||01 Апрель 2024 - 30 Июнь 2024 "
        "803||01 Июль 2024 - 30 Сентябрь 2024\n";
    EXPECT_EQ(text, rows + rows);
    const std::vector<std::string> styles = {"KAVUNE.s_SetRecordStyle_(0, 150994945, 1)",
                                             "KAVUNE.s_SetRecordStyle_(0, 150994945, 514)",
                                             "KAVUNE.s_SetRecordStyle_(0, 150994945, 259)"};
    std::vector<std::string> twice = styles;
    twice.insert(twice.end(), styles.begin(), styles.end());
    EXPECT_EQ(CallsOf("KAVUNE.s_SetRecordStyle_"), twice);
    EXPECT_EQ(CallsOf("MALTORN.s_CommutateSQLTextC_(\"select BdjSR_Rcv,BdjSR_Place").size(), 5u);
}

TEST_F(BudgetRegister, TheGridShowsTheJournalsAndStructuresBudgets) {
    struct Case {
        int32_t journal, structure;
        const char* rows;
    };
    const Case cases[] = {{1, 5, "801 802"}, {kAll, 5, "801 802 803"}, {2, 5, "803"}, {1, 6, "804"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.journal) + " " + std::to_string(c.structure));
        EXPECT_EQ(Drive("ids", c.journal, c.structure), std::string(c.rows) + "\n");
    }
}

// Budgets that own plan rows stay, as do those the journal forbids deleting; the rest go with their
// placements, the grid's rows and their marks.
TEST_F(BudgetRegister, DeletingTakesTheMarkedOrCurrentBudgetsTheRulesAllow) {
    struct Case {
        const char* what;
        const char* steps;
        int32_t deniedJournal;
        const char* question;
        const char* left;  // "ids" then "marks"
        std::vector<std::string> budgets;
    };
    const Case cases[] = {
        {"the marked owner of plan rows stays",
         "mark 802",
         0,
         "Удалить отмеченные бюджеты?",
         "801 802 803\n802\n",
         {"801|1|0|0", "802|1|1|0", "803|2|2|0", "804|1|0|0"}},
        {"without marks the current row goes",
         "row 803",
         0,
         "Удалить бюджет Б-3?",
         "801 802\n\n",
         {"801|1|0|0", "802|1|1|0", "804|1|0|0"}},
        {"a journal without the delete right keeps its budget",
         "mark 801;mark 803",
         2,
         "Удалить отмеченные бюджеты?",
         "802 803\n803\n",
         {"802|1|1|0", "803|2|2|0", "804|1|0|0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Seed();
        Host().transcript().Clear();
        if (c.deniedJournal != 0) Deny(c.deniedJournal, 2);
        Host().boxes().PushAnswer(decl::maltorn::kAnswerYes);
        EXPECT_EQ(Drive(std::string(c.steps) + ";event 322;ids;marks", kAll), c.left);
        EXPECT_EQ(Budgets(), c.budgets);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{std::string("Сообщение | ") + c.question});
    }
    for (const char* table : {"BdjPlcRcv", "BdjChain", "BdjResLst"})
        EXPECT_EQ(QueryRows(Database(), std::string("SELECT Bdj_Rcd FROM ") + table + " ORDER BY Bdj_Rcd", 1),
                  (std::vector<std::string>{"802"}))
            << table;
}

// A write that fails anywhere in the deletion (a lock, the commit) leaves budgets, marks and grid
// whole: either both budgets went or nothing changed.
TEST_F(BudgetRegister, AFailedWriteLeavesEveryBudgetAndMark) {
    const std::vector<std::string> all = Budgets();
    const std::vector<std::string> deleted = {"802|1|1|0", "804|1|0|0"};
    int notSaved = 0;
    for (int write = 1; write <= 12; ++write) {
        SCOPED_TRACE(write);
        Seed();
        Host().transcript().Clear();
        storage::FailWriteAt(Database().Handle(), write);
        Host().boxes().PushAnswer(decl::maltorn::kAnswerYes);
        const std::string left = Drive("mark 801;mark 803;event 322;ids;marks", kAll);
        storage::FailWriteAt(nullptr, 0);
        // After the commit only the grid's own copy of a row can fail to go; the marks are gone.
        if (Budgets() == deleted) {
            EXPECT_TRUE(left.ends_with("\n\n")) << left;
            continue;
        }
        EXPECT_EQ(Budgets(), all);
        EXPECT_EQ(left, "801 802 803\n801,803\n");
        if (BoxTexts().back() == "Ошибка | Изменения не сохранены.") ++notSaved;
    }
    EXPECT_GE(notSaved, 1);
}

// A statement that fails (its table is gone) rolls back the deletes before it.
TEST_F(BudgetRegister, AFailedStatementRollsBackTheDeletesBeforeIt) {
    const std::vector<std::string> all = Budgets();
    Database().Execute("ALTER TABLE BdjResult RENAME TO BdjResultAway");
    Host().boxes().PushAnswer(decl::maltorn::kAnswerYes);
    EXPECT_EQ(Drive("mark 801;mark 803;event 322;ids;marks", kAll), "801 802 803\n801,803\n");
    Database().Execute("ALTER TABLE BdjResultAway RENAME TO BdjResult");
    EXPECT_EQ(Budgets(), all);
    EXPECT_EQ(QueryRows(Database(), "SELECT count(*) FROM BdjPlcRcv", 1), std::vector<std::string>{"4"});
    EXPECT_EQ(BoxTexts().back(), "Ошибка | Изменения не сохранены.");
}

// User 1 changes 801's status (0) under the visa rule of structure 5: without visa settings freely,
// else only holding the highest visa (his own or his role's) once it is set on the budget.
TEST_F(BudgetRegister, TheStatusChangesOnlyUnderTheHighestSetVisa) {
    const std::string notHighest =
        "Внимание | Вы не можете изменить статус бюджета.\nПричина : у Вас не наивысшая виза.";
    const std::string notSet = "Внимание | Вы не можете изменить статус бюджета.\nПричина : не установлена виза.";
    struct Case {
        const char* what;
        const char* visas;   // rows of BdjVisaDepend, marks and roles, or ""
        const char* chosen;  // typed into the dialog's first option, null: no dialog
        std::string box;     // the refusal, or ""
        const char* status;  // 801's row afterwards
    };
    const Case cases[] = {
        {"no visa settings", "", "2", "", "801|1|1|0"},
        {"the same status chosen writes nothing", "", "1", "", "801|1|0|0"},
        {"a lower visa only",
         "INSERT INTO BdjVisaDepend (BdjV_Rcd, BdjStr_Rcd, BdjV_URcd, BdjV_URole, BdjV_Own) VALUES (1, 5, 99, 0, 0), "
         "(2, 5, 1, 0, 1);"
         "INSERT INTO BdjVisaMarks (Bdj_Rcd, BdjV_Rcd, BdjV_Visa) VALUES (801, 1, 1), (801, 2, 1)",
         nullptr, notHighest, "801|1|0|0"},
        {"the role's highest visa not set",
         "INSERT INTO BdjVisaDepend (BdjV_Rcd, BdjStr_Rcd, BdjV_URcd, BdjV_URole, BdjV_Own) VALUES (1, 5, 7, 1, 0);"
         "INSERT INTO UserToRole (User_Rcd, UserRole_Rcd) VALUES (1, 7);"
         "INSERT INTO BdjVisaMarks (Bdj_Rcd, BdjV_Rcd, BdjV_Visa) VALUES (802, 1, 1)",
         nullptr, notSet, "801|1|0|0"},
        {"the role's highest visa set",
         "INSERT INTO BdjVisaDepend (BdjV_Rcd, BdjStr_Rcd, BdjV_URcd, BdjV_URole, BdjV_Own) VALUES (1, 5, 7, 1, 0);"
         "INSERT INTO UserToRole (User_Rcd, UserRole_Rcd) VALUES (1, 7);"
         "INSERT INTO BdjVisaMarks (Bdj_Rcd, BdjV_Rcd, BdjV_Visa) VALUES (801, 1, 1)",
         "2", "", "801|1|1|0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Seed();
        if (*c.visas != '\0') Database().Execute(c.visas);
        Host().transcript().Clear();
        if (c.chosen != nullptr) {
            Script().ExpectText("work", "2");
            Script().Type("work", c.chosen);
            Script().Press(kEventOk);
        }
        Drive("row 801;event 287");
        EXPECT_EQ(Budgets().front(), c.status);
        EXPECT_EQ(BoxTexts(), c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
        EXPECT_EQ(CallsOf("window.RunForm").size(), c.chosen != nullptr ? 1u : 0u);
        const size_t writes = std::string(c.status) == "801|1|1|0" ? 1u : 0u;
        EXPECT_EQ(CallsOf("MALTORN.s_CommutateSQLTextC_(\"update Bdj set Bdj_Stat").size(), writes);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
    }
}

// The visa rule is read again inside the status write's transaction: a visa taken away through another
// connection while the dialog is open, up to the moment that transaction begins, refuses the change at
// OK, told as at the check, Bdj unchanged.
TEST_F(BudgetRegister, TheStatusWriteReadsTheVisaRuleAgain) {
    struct Case {
        const char* what;
        const char* visas;      // before the change
        const char* meanwhile;  // written by the other connection while the dialog is open
        const char* box;
    };
    const Case cases[] = {
        {"the highest visa's mark is taken off",
         "INSERT INTO BdjVisaDepend (BdjV_Rcd, BdjStr_Rcd, BdjV_URcd, BdjV_URole, BdjV_Own) VALUES (1, 5, 1, 0, 0);"
         "INSERT INTO BdjVisaMarks (Bdj_Rcd, BdjV_Rcd, BdjV_Visa) VALUES (801, 1, 1)",
         "DELETE FROM BdjVisaMarks",
         "Внимание | Вы не можете изменить статус бюджета.\nПричина : не установлена виза."},
        {"the structure gets a visa scheme without the user", "",
         "INSERT INTO BdjVisaDepend (BdjV_Rcd, BdjStr_Rcd, BdjV_URcd, BdjV_URole, BdjV_Own) VALUES (1, 5, 99, 0, 0)",
         "Внимание | Вы не можете изменить статус бюджета.\nПричина : у Вас не наивысшая виза."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Seed();
        if (*c.visas != '\0') Database().Execute(c.visas);
        const std::unique_ptr<storage::Connection> other = SecondConnection();
        Host().transcript().Clear();
        Script().Press(kEventOk);
        {
            const WriteBeforeTheStatusWrite meanwhile(Host(), Database(), *other, c.meanwhile);
            Drive("row 801;event 287");
            EXPECT_TRUE(meanwhile.Written());
        }
        EXPECT_EQ(CallsOf("window.RunForm").size(), 1u);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.box});
        EXPECT_EQ(Budgets().front(), "801|1|0|0");
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
    }
}

// The menu states after opening: the creation needs a structure and one journal, the row commands a
// row, moving and printing marks; command 12 is always shown.
TEST_F(BudgetRegister, MenuStatesFollowTheRowTheMarksAndTheJournal) {
    struct Case {
        const char* what;
        int32_t journal;
        const char* steps;
        const char* states;  // "<menu>/<item>:<bits><set>" of each flag change, joined by " "
    };
    const Case cases[] = {
        {"a journal's rows, none marked", 1, "",
         "2/1520:80 29/11:80 3/338:30 3/318:30 3/319:30 3/322:30 3/287:30 3/995:31 3/275:31 81/12:160"},
        {"every journal, one marked, plan/fact on", kAll, "mark 801;event 1520",
         "2/1520:81 29/11:80 3/338:31 3/318:30 3/319:30 3/322:30 3/287:30 3/995:30 3/275:30 81/12:160"},
        {"no rows", 3, "",
         "2/1520:80 29/11:80 3/338:30 3/318:31 3/319:31 3/322:31 3/287:31 3/995:31 3/275:31 81/12:160"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host().transcript().Clear();
        Drive(std::string(c.steps) + ";event 30100", c.journal);
        std::string states;
        for (const std::string& call : CallsOf("KAVUNE.s_Mnu_ItemFlag_(")) {
            int menu = 0, item = 0, bits = 0, set = 0;
            std::sscanf(call.c_str(), "KAVUNE.s_Mnu_ItemFlag_(%d, %d, %d, %d)", &menu, &item, &bits, &set);
            states += (states.empty() ? "" : " ") + std::to_string(menu) + "/" + std::to_string(item) + ":" +
                      std::to_string(bits) + std::to_string(set);
        }
        EXPECT_EQ(states, c.states);
    }
}

// Command 11 writes the flag alone, with the edit right on the budget's journal; 1520 saves the task
// state (468, 32 bytes, byte 30 the switch) after both matches, which it runs only when switched on.
TEST_F(BudgetRegister, TheCheckFlagAndThePlanFactSwitch) {
    Database().Execute("UPDATE Bdj SET Bdj_Nmr = 'changed elsewhere' WHERE Bdj_Rcd = 801");
    EXPECT_EQ(Drive("row 801;event 11;rows"),
              "801|1 Фонд.2210 Предмети|01 Январь 2024 - 31 Декабрь 2024 802||01 "
              "Апрель 2024 - 30 Июнь 2024\n");
    EXPECT_EQ(Budgets().front(), "801|1|0|1");
    EXPECT_EQ(QueryRows(Database(), "SELECT Bdj_Nmr FROM Bdj WHERE Bdj_Rcd = 801", 1),
              std::vector<std::string>{"changed elsewhere"});
    Deny(1, 1);
    Drive("row 801;event 11");
    EXPECT_EQ(Budgets().front(), "801|1|0|1");

    Host().transcript().Clear();
    EXPECT_EQ(Drive("event 1520;state;event 1520;state"),
              "planFact 1 structure 5 journal 1\nplanFact 0 structure 5 journal 1\n");
    EXPECT_EQ(
        CallsOfAny({"KAVUNE.s_StartCoffee_(", "QUENTAR.s_LoadSaveTaskStt_(1"}),
        (std::vector<std::string>{
            "KAVUNE.s_StartCoffee_(\"Ожидайте... Выполняется сопоставление структур шаблонов аналитическим "
            "карточкам...\")",
            "KAVUNE.s_StartCoffee_(\"Ожидайте... Выполняется сопоставление плановых сумм аналитике...\")",
            "QUENTAR.s_LoadSaveTaskStt_(1, 0, 1, 468, ptr, 32)", "QUENTAR.s_LoadSaveTaskStt_(1, 0, 1, 468, ptr, 32)"}));
    EXPECT_EQ(Call<decl::test_quilmar_routines::f_UsedAnalyticsOnly_>(), 0);
    Drive("event 1520");
    EXPECT_EQ(Call<decl::test_quilmar_routines::f_UsedAnalyticsOnly_>(), 1);
}

// The import dialog's picker lists the task journal's budgets (journal 0 here) of the structure: Enter
// on the empty grid leaves it open and chooses nothing; a row picked in the grid (802 after 805) is
// chosen.
TEST_F(BudgetRegister, TheImportPickerTakesTheRowPicked) {
    char text[512] = {};
    Script().Press(10);
    Call<register_window::f_RunPicker_>(0, 0, 0, uint16_t{0}, uint16_t{0}, text, uint32_t{sizeof text});
    EXPECT_STREQ(text, "0 0  0 0");
    EXPECT_TRUE(Host().windows().TakeScriptFailure()) << "the form stayed open until the script ran out";
    Database().Execute(
        "UPDATE Bdj SET Bdj_Jrn = 0 WHERE Bdj_Rcd = 802;"
        "INSERT INTO Bdj (Bdj_Rcd, BdjStr_Rcd, Bdj_Jrn, Bdj_DatStart, Bdj_DatEnd, Bdj_Nmr) VALUES (805, 5, 0, "
        "'2024-01-01', '2024-12-31', 'Б-5')");
    // The register's saved state: structure 5 (at byte 6), journal 0.
    uint8_t state[32] = {0, 0, 0, 0, 0, 0, 5};
    auto save = reinterpret_cast<decl::quentar::s_LoadSaveTaskStt_::Signature*>(
        Host().linker().Find("QUENTAR", "s_LoadSaveTaskStt_"));
    save(1, 0, 1, 468, state, sizeof state);
    Host().transcript().Clear();
    Script().Select("list", 2);
    Call<register_window::f_RunPicker_>(0, 0, 0, uint16_t{0}, uint16_t{0}, text, uint32_t{sizeof text});
    EXPECT_STREQ(text, "1 802 Б-2.Структура 5 5 0");
}

// The card editor's pickers leave the commands that would leave them, and the plan/fact switch, alone;
// a row picked is the choice.
TEST_F(BudgetRegister, TheCardEditorPickersIgnoreTheRegistersOwnCommands) {
    for (const int32_t kind : {1, 2}) {
        SCOPED_TRACE(kind);
        Host().transcript().Clear();
        for (const int command : {318, 322, 338, int{kEventDeleteRequest}, int{kEventInsertRequest}, 1520})
            Script().Press(command);
        Script().Select("list", 1);
        char text[512] = {};
        const uint16_t from = Day(2024, 4, 1);
        const uint16_t to = Day(2024, 6, 30);
        Call<register_window::f_RunPicker_>(kind, 5, 1, from, to, text, uint32_t{sizeof text});
        EXPECT_STREQ(text, "1 801");
        EXPECT_TRUE(BoxTexts().empty());
        EXPECT_TRUE(CallsOf("QUENTAR.s_LoadSaveTaskStt_(1").empty());
        EXPECT_TRUE(CallsOf("window.RunForm(\"FIN\\wSelvanCObj").empty());
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
    }
}

// The full-budget window takes the budget's lock only when it edits: 10 with the edit right does;
// Enter (0x9000001) views, and 10 without the edit right on the journal opens it read-only.
TEST_F(BudgetRegister, ABudgetOpensForEditingOnlyWithTheJournalsEditRight) {
    Database().Execute(
        "INSERT INTO BdjStrRcv (BdjStr_Rcd, BdjSR_RcvNpp, BdjSR_Rcv, BdjSR_Nm) VALUES (5, 1, 28, 'Фонд');"
        "INSERT INTO TUVELO (Tuvelo_Rcd, Tuvelo_Cd, Tuvelo_Nm, Tuvelo_RcdPar) VALUES (1, '1', 'Фонд', 0)");
    struct Case {
        const char* what;
        int32_t command;
        bool denied;
        size_t locks;
    };
    const Case cases[] = {{"10 with the edit right edits", 10, false, 1},
                          {"Enter views", 0x9000001, false, 0},
                          {"10 without the edit right views", 10, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Database().Execute("DELETE FROM JRDeny");
        if (c.denied) Deny(1, 1);
        Host().transcript().Clear();
        Script().Close();
        Drive("row 801;event " + std::to_string(c.command));
        EXPECT_EQ(CallsOf("window.RunForm").size(), 1u);
        EXPECT_EQ(CallsOf("MALTORN.s_LockRecordAbsPrm_(Bdj, 801").size(), c.locks);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
    }
}

// With the plan/fact switch set the opening commands open the plan/fact window instead: 10, 1917 and
// Enter with plan, fact and deviation columns, 318 and 1940 with the plan columns only. Without the
// journal's edit right it takes no lock, so no plan amount is edited.
TEST_F(BudgetRegister, WithThePlanFactSwitchABudgetOpensInThePlanFactWindow) {
    Database().Execute(
        "INSERT INTO BdjStrRcv (BdjStr_Rcd, BdjSR_RcvNpp, BdjSR_Rcv, BdjSR_Nm) VALUES (5, 1, 28, 'Фонд');"
        "INSERT INTO TUVELO (Tuvelo_Rcd, Tuvelo_Cd, Tuvelo_Nm, Tuvelo_RcdPar) VALUES (1, '1', 'Фонд', 0);"
        "INSERT INTO BdjStrSchPr (BdjStr_Rcd, BdjSPr_Npp, BdjSPr_Nm, BdjSPr_HideDl, BdjSPr_TCfg) VALUES "
        "(5, 1, 'Касса', 0, 0);"
        "UPDATE BdjStr SET BdjStr_PerTypG = 104, BdjStr_PerTypP = 101");
    const std::string factColumn = "grid column 0x6000192 Январь Касса";
    struct Case {
        int32_t command;
        bool denied;  // the journal refuses editing
        bool facts;   // the fact and deviation columns are shown
        size_t locks;
    };
    const Case cases[] = {{10, false, true, 1},   {1917, false, true, 1},  {0x9000001, false, true, 1},
                          {318, false, false, 1}, {1940, false, false, 1}, {10, true, true, 0},
                          {1940, true, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.command) + (c.denied ? " without the edit right" : ""));
        Database().Execute("DELETE FROM JRDeny");
        if (c.denied) Deny(1, 1);
        Host().transcript().Clear();
        Script().Close();
        Drive("event 1520;row 801;event " + std::to_string(c.command));
        EXPECT_EQ(CallsOf("KAVUNE.s_Otl_Create_(\"m_BdjPlBase0\"").size(), 1u);
        EXPECT_TRUE(CallsOf("KAVUNE.s_Otl_Create_(\"BdjOutline\"").empty());
        const std::vector<std::string> notes = Host().transcript().Texts(host::Transcript::Kind::Note);
        EXPECT_EQ(std::count(notes.begin(), notes.end(), factColumn), c.facts ? 1 : 0);
        EXPECT_EQ(CallsOf("MALTORN.s_LockRecordAbsPrm_(Bdj, 801").size(), c.locks);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
    }
}

// A copy needs the create right on the journal; 319 copies the current budget in its structure and
// shows the grid again, 272 into the structure chosen (none chosen: no copy). Saved, the copy is a
// budget of its own: the budget it was read from keeps its header and placements, and its lock.
TEST_F(BudgetRegister, ACopyIsSavedAsANewBudgetWithTheCreateRight) {
    Database().Execute(
        "INSERT INTO BdjStrRcv (BdjStr_Rcd, BdjSR_RcvNpp, BdjSR_Rcv, BdjSR_Nm) VALUES (5, 1, 28, 'Фонд'), "
        "(6, 1, 28, 'Фонд');"
        "INSERT INTO TUVELO (Tuvelo_Rcd, Tuvelo_Cd, Tuvelo_Nm, Tuvelo_RcdPar) VALUES (1, '1', 'Фонд', 0);"
        "UPDATE BdjStr SET BdjStr_PerTypG = 104, BdjStr_PerTypP = 101");
    // A budget the kernel numbered after the fixture's is "new".
    const auto Headers = [this] {
        return QueryRows(Database(),
                         "SELECT CASE WHEN Bdj_Rcd > 804 THEN 'new' ELSE Bdj_Rcd END, BdjStr_Rcd, Bdj_Jrn, "
                         "Bdj_DatStart, Bdj_DatEnd, Bdj_Nmr FROM Bdj ORDER BY Bdj_Rcd",
                         6);
    };
    const std::vector<std::string> before = Headers();
    struct Case {
        const char* what;
        int32_t command;
        int32_t chosen;    // the structure SELVAN answers, 0: none
        bool denied;       // the journal refuses creating
        const char* copy;  // the new budget's row, or null
        const char* ids;   // the grid afterwards (the first copy is 805)
    };
    const Case cases[] = {
        {"319 copies in the budget's structure", 319, 0, false, "new|5|1|2024-01-01|2024-12-31|", "805 801 802\n"},
        {"272 copies into the structure chosen", 272, 6, false, "new|6|1|2024-01-01|2024-12-31|", "801 802\n"},
        {"272 without a choice copies nothing", 272, 0, false, nullptr, "801 802\n"},
        {"319 without the create right copies nothing", 319, 0, true, nullptr, "801 802\n"},
        {"272 without the create right copies nothing", 272, 6, true, nullptr, "801 802\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Database().Execute("DELETE FROM Bdj WHERE Bdj_Rcd > 804; DELETE FROM JRDeny");
        if (c.denied) Deny(1, 0);
        if (c.chosen != 0) host::QueueStructureChoice(c.chosen);
        Host().transcript().Clear();
        Script().Clear();
        Script().Press(316).Close();
        EXPECT_EQ(Drive("row 801;event " + std::to_string(c.command) + ";ids"), c.ids);
        std::vector<std::string> after = before;
        if (c.copy != nullptr) after.emplace_back(c.copy);
        EXPECT_EQ(Headers(), after);
        EXPECT_EQ(QueryRows(Database(), "SELECT Bdj_Rcd, BdjSR_Rcv FROM BdjPlcRcv ORDER BY 1, 2", 2),
                  (std::vector<std::string>{"801|28", "801|29", "801|30", "802|28"}));
        EXPECT_EQ(CallsOf("window.RunForm").size(), c.copy != nullptr ? 1u : 0u);
        EXPECT_TRUE(CallsOf("MALTORN.s_LockRecordAbsPrm_(Bdj, 801").empty());
        EXPECT_EQ(Script().Empty(), c.copy != nullptr);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
    }
}

// 12 matches every structure to a card and every budget's plan sums again; switching plan/fact on
// matches only what is not matched yet. Structure 5 names card 77, which is not its match.
TEST_F(BudgetRegister, Command12MatchesEveryStructureAndBudgetAgain) {
    struct Case {
        const char* what;
        const char* steps;
        std::vector<std::string> cards;   // structure, whether it keeps card 77, whether it has a card
        size_t allPlans, unmatchedPlans;  // runs of the budgets' statements
    };
    const Case cases[] = {
        {"12", "event 12", {"5|0|1", "6|0|1"}, 1, 0},
        {"1520 switching plan/fact on", "event 1520", {"5|1|1", "6|0|1"}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Database().Execute("UPDATE BdjStr SET BdjStr_AnlCrd = CASE BdjStr_Rcd WHEN 5 THEN 77 ELSE 0 END");
        Host().transcript().Clear();
        Drive(c.steps);
        EXPECT_EQ(QueryRows(Database(),
                            "SELECT BdjStr_Rcd, BdjStr_AnlCrd = 77, BdjStr_AnlCrd <> 0 FROM BdjStr ORDER BY 1", 3),
                  c.cards);
        EXPECT_EQ(CallsOf("MALTORN.s_CommutateSQLTextC_(\" select distinct MIN(Bdj.Bdj_Rcd)").size(),
                  c.allPlans + c.unmatchedPlans);
        EXPECT_EQ(CallsOf("MALTORN.s_CommutateSQLTextC_(\" select distinct MIN(Bdj.Bdj_Rcd) Bdj_Rcd from BdjPAram "
                          "Left Join Bdj  on BdjPAram.Bdj_Rcd=Bdj.Bdj_Rcd  Group by  BdjStr_rcd  UNION  select "
                          "distinct MIN(Bdj.Bdj_Rcd) Bdj_Rcd from BdjPSld Left Join Bdj  on "
                          "BdjPSld.Bdj_Rcd=Bdj.Bdj_Rcd  where BdjP_Anl = 0")
                      .size(),
                  c.unmatchedPlans);
    }
}

// With a print job running (its cargo's byte 1 set) 1949 hands the report the marked budgets, clearing
// the marks, or without marks the current one, as (budget, structure) pairs; without a job nothing.
TEST_F(BudgetRegister, PrintingHandsTheJobTheMarkedOrCurrentBudgets) {
    using Pairs = std::vector<std::pair<int32_t, int32_t>>;
    struct Case {
        const char* what;
        uint8_t job;
        const char* steps;
        Pairs pairs;
        const char* marks;  // left afterwards
    };
    const Case cases[] = {
        {"the marked budgets", 1, "mark 801;mark 803;row 802", {{801, 5}, {803, 5}}, "\n"},
        {"the current budget without marks", 1, "row 802", {{802, 5}}, "\n"},
        {"no print job", 0, "mark 801;row 802", {}, "801\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pairs pairs;
        auto& cargo = Host().moduleState().reportCargo();
        cargo[1] = c.job;
        Pairs* list = &pairs;
        std::memcpy(cargo.data() + 68, &list, sizeof(void*));
        const std::string marks = Drive(std::string(c.steps) + ";event 1949;marks", kAll);
        std::memset(cargo.data() + 68, 0, sizeof(void*));
        EXPECT_EQ(pairs, c.pairs);
        EXPECT_EQ(marks, c.marks);
    }
}

// Moving takes the marked budgets whose own journal grants the edit right to the journal chosen, the
// others stay where they are and marked; without a choice nothing moves.
TEST_F(BudgetRegister, MovingTakesTheMarkedBudgetsTheirJournalsAllow) {
    Deny(2, 1);
    EXPECT_EQ(Drive("mark 801;mark 803;event 995;marks", kAll), "801,803\n");
    EXPECT_EQ(Budgets(), (std::vector<std::string>{"801|1|0|0", "802|1|1|0", "803|2|2|0", "804|1|0|0"}));
    host::QueueMoveJournal(3);
    EXPECT_EQ(Drive("mark 801;mark 803;row 801;event 995;marks;ids", kAll), "803\n801 802 803\n");
    EXPECT_EQ(Budgets(), (std::vector<std::string>{"801|3|0|0", "802|1|1|0", "803|2|2|0", "804|1|0|0"}));
}

// The second station's process starts before the first's host.
class BudgetRegisterStations : public BudgetRegister {
protected:
    void SetUp() override {}
    using Station2 = int (*)(host::HostConfig, const storage::testing::Channel&, int32_t);
    // Station 2 holds budget 801 (its record lock, or its status dialog open) once this returns;
    // station 1's host is started and seeded.
    void Station2Holds801(Station2 routine = budget_stations::LockBudgetAsStation2) {
        const host::HostConfig config = TestConfig();
        station2_.emplace(
            [config, routine](const storage::testing::Channel& parent) { return routine(config, parent, 801); });
        StartAndSeed();
        station2_->channel().Send(budget_stations::kSeeded);
        ASSERT_EQ(station2_->channel().Receive(), budget_stations::kHolding);
    }
    // Station 2 lets the budget go and ends.
    void Station2Releases() {
        station2_->channel().Send(budget_stations::kGo);
        EXPECT_EQ(station2_->Wait(), 0);
    }

    std::optional<storage::testing::ChildProcess> station2_;
};

// Station 2 has budget 801 open for editing: station 1 deletes 803 only and is told why 801 stays.
TEST_F(BudgetRegisterStations, ABudgetAnotherStationHoldsIsNotDeleted) {
    ASSERT_NO_FATAL_FAILURE(Station2Holds801());
    Host().boxes().PushAnswer(decl::maltorn::kAnswerYes);
    EXPECT_EQ(Drive("mark 801;mark 803;event 322;ids;marks", kAll), "801 802\n801\n");
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Сообщение | Удалить отмеченные бюджеты?",
                                                    "Блокировка | Запись таблицы Bdj занята другим пользователем"}));
    Station2Releases();
    EXPECT_EQ(Budgets(), (std::vector<std::string>{"801|1|0|0", "802|1|1|0", "804|1|0|0"}));
}

// While station 2 holds budget 801's record lock, station 1's status change is refused
// with the lock's box before any visa is read; once released, station 1 changes it.
TEST_F(BudgetRegisterStations, AStatusChangeWaitsForTheBudgetsLock) {
    ASSERT_NO_FATAL_FAILURE(Station2Holds801());
    Drive("row 801;event 287");
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Блокировка | Запись таблицы Bdj занята другим пользователем"}));
    EXPECT_TRUE(CallsOf("window.RunForm").empty());
    Station2Releases();
    Script().Press(kEventOk);
    Drive("row 801;event 287");
    EXPECT_EQ(Budgets().front(), "801|1|1|0");
}

// While station 2's status dialog is open, station 1's change of the same budget is refused with the
// lock's box and opens no dialog of its own; station 2's OK then writes the status, the only write of
// it by either station.
TEST_F(BudgetRegisterStations, OnlyTheStationWhoseStatusDialogIsOpenWritesTheStatus) {
    ASSERT_NO_FATAL_FAILURE(Station2Holds801(budget_stations::ChangeStatusAsStation2));
    const std::string schema =
        QueryRows(Database(), "SELECT schema FROM pragma_table_list WHERE name = 'Bdj' AND schema <> 'temp'", 1).at(0);
    Database().Execute("CREATE TABLE " + schema + ".StatusWrites (Bdj_Rcd INTEGER, Bdj_Stat INTEGER);" +
                       "CREATE TRIGGER " + schema +
                       ".StatusWritten AFTER UPDATE OF Bdj_Stat ON Bdj BEGIN "
                       "INSERT INTO StatusWrites VALUES (new.Bdj_Rcd, new.Bdj_Stat); END");
    Script().Press(kEventOk);
    Drive("row 801;event 287");
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Блокировка | Запись таблицы Bdj занята другим пользователем"}));
    EXPECT_TRUE(CallsOf("window.RunForm").empty());
    EXPECT_TRUE(CallsOf("MALTORN.s_CommutateSQLTextC_(\"update Bdj set Bdj_Stat").empty());
    Script().Clear();
    Station2Releases();
    EXPECT_EQ(Budgets().front(), "801|1|1|0");
    EXPECT_EQ(QueryRows(Database(), "SELECT Bdj_Rcd, Bdj_Stat FROM StatusWrites", 2),
              std::vector<std::string>{"801|1"});
}

}  // namespace
}  // namespace velta::test
