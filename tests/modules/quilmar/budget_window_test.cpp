// The full-budget window as the register opens it: plan cells edited under the visas and the control
// of another budget and written at once, balance cells kept for the save, the rights that forbid
// editing, the save that stops, and the closing that gives the budget context back.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "budget_stations.h"
#include "budget_window_routines.h"
#include "child_process.h"
#include "core/linker.h"
#include "core/loader.h"
#include "maltorn/boxes.h"
#include "query_rows.h"
#include "quilmar_fixture.h"
#include "storage/schema_files.h"
#include "system/system_layer.h"
#include "tree_keys.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "windows/window_system.h"

namespace velta::test {
namespace {

// Day numbers of 2024.
constexpr int kJan1 = 53691, kMar1 = 53751, kApr1 = 53782;
constexpr int32_t kUser = 1;

uint32_t K(uint32_t fund, uint32_t article) { return budget::CrcStep(budget::CrcStep(0, fund), article); }
std::string Line(uint32_t fund, uint32_t article) { return std::to_string(static_cast<int32_t>(K(fund, article))); }

// Budget 700 on structure 5 (fund 1; KEKV 10 "2210", 11 "2240"), a quarter of months from 1 April
// 2024, plans 100.00 on fund 1, KEKV 10 in April.
class BudgetWindow : public QuilmarTest {
protected:
    void SetUp() override {
        Start("TestQuilmarRoutines", Config("TestQuilmarRoutines"));
        storage::CreateSchemaTables(Database(), Host().config().resourceDir / "schema");
        Database().Execute(
            "INSERT INTO TUVELO (Tuvelo_Rcd, Tuvelo_Cd, Tuvelo_Nm, Tuvelo_RcdPar) VALUES (1, '1', 'Загальний фонд', 0);"
            "INSERT INTO payek (PayEK_Rcd, payek_cd, PayEK_Nm, PayEK_RcdPar) VALUES (10, '2210', ' Предмети ', 0), "
            "(11, '2240', 'Послуги', 0);");
        Structure(5, 102);
        Budget(700, 5, 0, "2024-04-01", "2024-06-30");
        Plan(700, K(1, 10), "2024-04-01", "2024-04-30", 100);
    }
    storage::Connection& Database() { return Service().Catalogue().WorkConnection(); }
    host::UiScript& Script() { return Host().windows().script(); }
    void Structure(int32_t structure, int32_t horizon, int32_t type = 0) {
        Database().Execute(
            "INSERT INTO BdjStr (BdjStr_Rcd, BdjStr_PerTypG, BdjStr_PerTypP, BdjStr_Type) VALUES (" +
            std::to_string(structure) + ", " + std::to_string(horizon) + ", 101, " + std::to_string(type) +
            ");"
            "INSERT INTO BdjStrRcv (BdjStr_Rcd, BdjSR_RcvNpp, BdjSR_Rcv, BdjSR_Nm) VALUES (" +
            std::to_string(structure) + ", 1, 28, 'Фонд'), (" + std::to_string(structure) + ", 2, 29, 'КЕКВ')");
    }
    void Budget(int32_t budget, int32_t structure, int32_t controlling, const char* from, const char* to,
                int32_t status = 0) {
        Database().Execute(
            "INSERT INTO Bdj (Bdj_Rcd, BdjStr_Rcd, Bdj_Cntr, Bdj_DatStart, Bdj_DatEnd, Bdj_Nmr, Bdj_Stat) VALUES (" +
            std::to_string(budget) + ", " + std::to_string(structure) + ", " + std::to_string(controlling) + ", '" +
            from + "', '" + to + "', '" + std::to_string(budget) + "', " + std::to_string(status) + ")");
    }
    void Plan(int32_t budget, uint32_t line, const char* from, const char* to, int64_t units) {
        Database().Execute(
            "INSERT INTO BdjParam (Bdj_Rcd, BdjCh_Rcd, BdjP_DateB, BdjP_DateE, BdjP_Sm, BdjK_Rcd) "
            "VALUES (" +
            std::to_string(budget) + ", " + std::to_string(static_cast<int32_t>(line)) + ", '" + from + "', '" + to +
            "', " + std::to_string(units * 1000000) + ", 0)");
    }
    struct Session {
        int32_t answer;
        std::string text;
    };
    Session Open(int32_t budget, const std::string& steps, int32_t viewMode = 2, int32_t controlling = 0,
                 int32_t structure = 5) {
        char text[4096] = {};
        const int32_t answer = Call<decl::test_quilmar_window::f_DriveFullBudget_>(
            budget, structure, viewMode, controlling, steps.c_str(), text, uint32_t{sizeof text});
        return {answer, text};
    }
    // The user types the sum (and note) into the sum editor and accepts it.
    void Types(const std::string& sum, const std::string& note = "") {
        Script().Type("sum", sum);
        if (!note.empty()) Script().Type("note", note);
        Script().Press(kEventOk);
    }
    std::vector<std::string> Plans(int32_t budget = 700) {
        return QueryRows(Database(),
                         "SELECT BdjCh_Rcd, BdjP_DateB, BdjP_DateE, BdjP_Sm, BdjP_Add FROM BdjParam WHERE Bdj_Rcd = " +
                             std::to_string(budget) + " ORDER BY BdjP_DateB, BdjCh_Rcd",
                         5);
    }
    std::vector<std::string> Balances() {
        return QueryRows(Database(),
                         "SELECT Bdj_Rcd, BdjP_DateB, BdjP_DateE, BdjCh_Rcd, BdjP_Sm FROM BdjPSld ORDER BY Bdj_Rcd", 5);
    }
    static std::string Apr(const std::string& what) { return what + " plan " + std::to_string(kApr1) + ";"; }
};

TEST_F(BudgetWindow, APlanCellIsWrittenAtOnceAndCarriedToTheLinesAboveAndTheTotal) {
    Types("150.00", "n");
    Types("20.00");
    Types("0");
    const Session session =
        Open(700, "line 1 1;" + Apr("cell") + Apr("edit") + Apr("cell") + "line 1;" + Apr("cell") + Apr("total") +
                      "line 1 2;" + Apr("edit") + "line 1 1;" + Apr("edit") + "line 1;" + Apr("cell") + Apr("total"));
    const std::string fund = std::to_string(static_cast<int32_t>(budget::CrcStep(0, 1)));
    EXPECT_EQ(session.text, Line(1, 10) + " 10000\n" + Line(1, 10) + " 15000\n" + fund + " 15000\ntotal 15000\n" +
                                fund + " 2000\ntotal 2000\n");
    EXPECT_EQ(Plans(), (std::vector<std::string>{Line(1, 11) + "|2024-04-01|2024-04-30|20000000|"}));
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
}

// Neither the read-only view, a budget's status nor its structure's type lets a sum be edited, taken
// back or saved, nor asks to save at closing.
TEST_F(BudgetWindow, RightsThatForbidEditingLeaveTheEditorClosedAndAskNothing) {
    Structure(6, 102, 1);
    Budget(710, 5, 0, "2024-04-01", "2024-06-30", 1);
    Budget(711, 6, 0, "2024-04-01", "2024-06-30");
    struct Case {
        const char* what;
        int32_t budget, viewMode, structure;
    };
    const Case cases[] = {{"view mode 1", 700, 1, 5}, {"status 1", 710, 2, 5}, {"structure type 1", 711, 2, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Session session =
            Open(c.budget, "line 1 1;" + Apr("edit") + "edit balance;state;event 60445", c.viewMode, 0, c.structure);
        EXPECT_EQ(session.answer, 0);
        EXPECT_EQ(session.text.substr(session.text.find(" pending")),
                  " pending 0 new 0 budget " + std::to_string(c.budget) + "\n");
        EXPECT_FALSE(Host().windows().TakeScriptFailure()) << "no form ran";
    }
    EXPECT_EQ(Plans(), (std::vector<std::string>{Line(1, 10) + "|2024-04-01|2024-04-30|100000000|"}));
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(BudgetWindow, AVisaOfTheUserOrOfHisRoleOnTheBudgetForbidsEditingPlanSums) {
    struct Case {
        const char* what;
        const char* visas;
        std::vector<std::string> failure;  // what the statement layer reports first
    };
    const Case cases[] = {
        {"the user's",
         "INSERT INTO BdjVisaDepend (BdjV_Rcd, BdjStr_Rcd, BdjV_Own, BdjV_URcd, BdjV_URole) VALUES "
         "(1, 5, 0, 1, 0); INSERT INTO BdjVisaMarks (BdjV_Rcd, Bdj_Rcd, BdjV_Visa) VALUES (1, 700, 1)",
         {}},
        {"his role's",
         "DELETE FROM BdjVisaDepend; INSERT INTO BdjVisaDepend (BdjV_Rcd, BdjStr_Rcd, BdjV_Own, "
         "BdjV_URcd, BdjV_URole) VALUES (1, 5, 0, 40, 1); INSERT INTO UserToRole (User_Rcd, "
         "UserRole_Rcd) VALUES (1, 40)",
         {}},
        // A check that cannot run refuses as well.
        {"a check that cannot run",
         "DROP TABLE BdjVisaMarks",
         {"Error | SQL statement checkVisAcc failed:\nno such table: BdjVisaMarks"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Database().Execute(c.visas);
        Host().transcript().Clear();
        Open(700, "line 1 1;" + Apr("edit"));
        std::vector<std::string> boxes = c.failure;
        boxes.push_back("Внимание | Настройка виз не позволяет редактировать суммы бюджета.");
        EXPECT_EQ(BoxTexts(), boxes);
        EXPECT_FALSE(Host().windows().TakeScriptFailure()) << "no editor ran";
    }
    EXPECT_EQ(Plans(), (std::vector<std::string>{Line(1, 10) + "|2024-04-01|2024-04-30|100000000|"}));
}

TEST_F(BudgetWindow, ABalanceWaitsOnTheUndoStackUntilTheSave) {
    Types("5.00");
    Types("5.00");
    const Session session = Open(700,
                                 "line 1 1;edit balance;cell balance;state;event 1910;cell balance;total balance;"
                                 "edit balance;event 316;state");
    EXPECT_EQ(session.text, Line(1, 10) + " 500\nread-only 0 pending 1 new 0 budget 700\n" + Line(1, 10) +
                                " 0\ntotal 0\nread-only 0 pending 0 new 0 budget 700\n");
    EXPECT_EQ(Balances(), (std::vector<std::string>{"700|2024-04-01|2024-06-30|" + Line(1, 10) + "|5000000"}));
}

// A save whose header cannot be written answers 1 and keeps the budget new with its edits pending;
// nothing is written under budget 0.
TEST_F(BudgetWindow, ASaveThatCannotWriteTheHeaderKeepsEverythingPending) {
    Types("5.00");
    Database().Execute("DROP TABLE Bdj");
    const Session session = Open(0, "line 1 1;edit balance;event 316;state");
    EXPECT_EQ(session.answer, 1);
    EXPECT_EQ(session.text, "read-only 0 pending 1 new 1 budget 0\n");
    EXPECT_TRUE(Balances().empty());
}

// Closing with a save whose commit fails: the failure is told, the balance stays pending and the
// window stays open.
TEST_F(BudgetWindow, ASaveThatCannotCommitItsEditsKeepsThemPendingAndTheWindowOpen) {
    Types("5.00");
    Host().boxes().PushAnswer(decl::maltorn::kAnswerYes);  // save before closing
    static bool balanceWritten = false;
    balanceWritten = false;
    sqlite3_update_hook(
        Database().Handle(),
        [](void*, int, const char*, const char* table, sqlite3_int64) {
            if (std::string(table) == "BdjPSld") balanceWritten = true;
        },
        nullptr);
    sqlite3_commit_hook(
        Database().Handle(), [](void*) { return balanceWritten ? 1 : 0; }, nullptr);
    const Session session = Open(700, "line 1 1;edit balance;event 60445;state");
    sqlite3_commit_hook(Database().Handle(), nullptr, nullptr);
    sqlite3_update_hook(Database().Handle(), nullptr, nullptr);
    EXPECT_TRUE(balanceWritten);
    EXPECT_EQ(session.answer, 1);
    EXPECT_EQ(session.text, "read-only 0 pending 1 new 0 budget 700\n");
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Сообщение | Бюджет изменен. Сохранить изменения?",
                                                    "Ошибка | Изменения не сохранены."}));
    EXPECT_TRUE(Balances().empty());
}

// Closing a window opened from another gives that one its budget context back; a budget never saved
// keeps no display filter.
TEST_F(BudgetWindow, ClosingGivesTheBudgetContextBackAndANewBudgetKeepsNoFilter) {
    const Session session = Open(700, "context;nested 0 5;context");
    EXPECT_EQ(session.text, "context 700 5 1\ncontext 700 5 1\n");
    EXPECT_TRUE(QueryRows(Database(), "SELECT Bdj_Rcd FROM BdjNst WHERE Bdj_Rcd = 0", 1).empty());
    EXPECT_EQ(QueryRows(Database(), "SELECT Bdj_Rcd, BdjNst_Usr, BdjNst_FltCRC FROM BdjNst", 3),
              (std::vector<std::string>{"700|" + std::to_string(kUser) + "|0"}));
}

// The line the cursor stands on gives the line text (code and name, trimmed) and its icon: 2 above
// the last level, 0 on it.
TEST_F(BudgetWindow, TheCursorsLineGivesTheLineTextAndIcon) {
    const Session session = Open(700, "line 1;shown;line 1 1;shown;line 1 2;shown");
    EXPECT_EQ(session.text, "shown 1. Загальний фонд|2\nshown 2210. Предмети|0\nshown 2240. Послуги|0\n");
}

// Run as its form, the window draws the line the cursor goes to: its cells and, on the grid's total
// line, the column totals, both after a plan edit of the focused April column too.
TEST_F(BudgetWindow, ItsFormShowsTheCursorsLineAndTheTotalsBeforeAndAfterAnEdit) {
    const std::string april = "0x6000191";
    Script().Line("1/1").ExpectCell(april, "100.00").ExpectCell(april, "100.00", true).Focus(april).Press(318);
    Types("150.00", "n");
    Script().ExpectCell(april, "150.00").Line("1").ExpectCell(april, "150.00").ExpectCell(april, "150.00", true);
    Script().Line("1/2").ExpectCell(april, "0.00").Close();
    EXPECT_EQ(Call<decl::test_quilmar_window::f_OpenFullBudget_>(700, 5, 2, 0), 1);
    EXPECT_FALSE(Host().windows().TakeScriptFailure()) << Host().transcript().Render();
    EXPECT_EQ(Plans(), (std::vector<std::string>{Line(1, 10) + "|2024-04-01|2024-04-30|150000000|n"}));
    const auto& entries = Host().transcript().Entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const host::Transcript::Entry& entry) {
                                return entry.text == "form FIN\\wSelvanCObj: event 60501";
                            }),
              1);
}

// A balance edit redraws the outline, so the cursor's line shows the new sum at once; closing the
// window then asks whether to save it, and saves it on yes.
TEST_F(BudgetWindow, ABalanceEditShowsAtOnceAndClosingAsksToSaveIt) {
    for (const int answer : {decl::maltorn::kAnswerNo, decl::maltorn::kAnswerYes}) {
        SCOPED_TRACE(answer);
        const std::string balance = "0x6000190";
        Script().Line("1/1").Focus(balance).Press(318);
        Types("5.00");
        Script().ExpectCell(balance, "5.00").ExpectCell(balance, "5.00", true).Answer(answer).Close();
        Host().transcript().Clear();
        EXPECT_EQ(Call<decl::test_quilmar_window::f_OpenFullBudget_>(700, 5, 2, 0), 1);
        EXPECT_FALSE(Host().windows().TakeScriptFailure()) << Host().transcript().Render();
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Сообщение | Бюджет изменен. Сохранить изменения?"}));
        EXPECT_EQ(Balances().size(), answer == decl::maltorn::kAnswerYes ? 1U : 0U);
    }
}

// The total line is captioned, and the period combo shows the period of the structure's main type
// that holds the budget's start: a text naming no such period puts it back, one of the year's
// periods picked becomes the one it holds.
TEST_F(BudgetWindow, ItsFormCaptionsTheTotalLineAndItsPeriodComboFollowsTheMainPeriodType) {
    struct Case {
        int32_t horizon;
        const char* shown;
        const char* picked;
    };
    const Case cases[] = {
        {101, "01.04.2024 - 30.04.2024", "01.12.2024 - 31.12.2024"},
        {102, "01.04.2024 - 30.06.2024", "01.07.2024 - 30.09.2024"},
        {103, "01.01.2024 - 30.06.2024", "01.07.2024 - 31.12.2024"},
        {104, "01.01.2024 - 31.12.2024", "01.01.2024 - 31.12.2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.horizon);
        Database().Execute("DELETE FROM BdjStr; DELETE FROM BdjStrRcv");
        Structure(5, c.horizon);
        Script().ExpectCell("0x6000002", "Итого:", true).Type("period", "01.05.2024 - 31.05.2025");
        Script().ExpectText("period", c.shown).Pick("period", c.picked).Type("period", "x");
        Script().ExpectText("period", c.picked).Close();
        EXPECT_EQ(Call<decl::test_quilmar_window::f_OpenFullBudget_>(700, 5, 2, 0), 1);
        EXPECT_FALSE(Host().windows().TakeScriptFailure()) << Host().transcript().Render();
    }
}

// What the form does not show fails the script, each with what it shows instead.
TEST_F(BudgetWindow, ItsFormFailsTheScriptOnCellsAndLinesItDoesNotShow) {
    Script().Line("1/1").ExpectCell("0x6000191", "1.00").ExpectCell("0x6000999", "1.00");
    Script().ExpectCell("0x6000191", "1.00", true).Line("3").Focus("0x6000999").Close();
    EXPECT_EQ(Call<decl::test_quilmar_window::f_OpenFullBudget_>(700, 5, 2, 0), 1);
    EXPECT_TRUE(Host().windows().TakeScriptFailure());
    std::vector<std::string> failures;
    for (const auto& entry : Host().transcript().Entries())
        if (entry.text.starts_with("UI script: ")) failures.push_back(entry.text.substr(11));
    EXPECT_EQ(failures, (std::vector<std::string>{
                            "column 0x6000191 shows \"100.00\", not \"1.00\"",
                            "form FIN\\wSelvanCObj has no column 0x6000999",
                            "column 0x6000191 shows \"100.00\" on the total line, not \"1.00\"",
                            "the outline of form FIN\\wSelvanCObj has no line 3",
                            "form FIN\\wSelvanCObj has no control 0x6000999",
                        }));
}

// A new budget is proposed the largest numeric number plus one; "+", "-", numbers with a comma and
// those of 19 characters or more do not count.
TEST_F(BudgetWindow, ANewBudgetIsProposedTheNextNumericNumber) {
    Database().Execute(
        "INSERT INTO Bdj (Bdj_Rcd, BdjStr_Rcd, Bdj_Nmr) VALUES (1, 5, '41'), (2, 5, '+'), (3, 5, '-'), "
        "(4, 5, '900,5'), (5, 5, '9999999999999999999'), (6, 5, 'Б-9')");
    Script().ExpectText("number", "701").Close();
    EXPECT_EQ(Call<decl::test_quilmar_window::f_OpenFullBudget_>(0, 5, 2, 0), 1);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
}

// The opening writes how long the budget's load and the rest of it took, each in seconds.
TEST_F(BudgetWindow, TheOpeningTellsTheDebuggerHowLongItsTwoStepsTook) {
    Open(700, "");
    std::vector<std::string> timings;
    for (const std::string& line : Host().system().DebugOutput())
        if (line.starts_with("Время выполнения "))
            timings.push_back(line.substr(0, line.rfind(" =") + 2) + (line.ends_with(" c.\n") ? " c." : " ?"));
    EXPECT_EQ(timings,
              (std::vector<std::string>{
                  "Время выполнения \nCFullBdj::BOS:Время построения информации о бюджете с суммами= = c.",
                  "Время выполнения \nCFullBdj::BOS:Время построения информации о бюджете с суммами,старое= = c.",
              }));
}

// A prescan that outlasts its first wait shows "Подготовка данных..." from the window's thread and
// closes it once the sums are in.
TEST_F(BudgetWindow, APrescanOutlastingItsFirstWaitShowsTheWaitIndicatorUntilItEnds) {
    Host().transcript().Clear();
    EXPECT_EQ(Open(700, "slow;line 1 1;" + Apr("cell")).text, Line(1, 10) + " 10000\n");
    std::vector<std::string> busy;
    for (const host::Transcript::Entry& entry : Host().transcript().Entries())
        if (entry.text.starts_with("busy: ")) busy.push_back(entry.text);
    EXPECT_EQ(busy, (std::vector<std::string>{"busy: Подготовка данных...", "busy: done"}));
}

// Under a rule that lets fund 1 meet KEKV 10 only, the opening's prescan of a saved budget hides
// 2240 under the fund; a new budget has nothing stored to scan and opens with no line hidden.
TEST_F(BudgetWindow, ANewBudgetOpensWithoutAPrescan) {
    Database().Execute(
        "INSERT INTO AnlAccord (AnlAc_SFrom, AnlAc_STo, AnlAc_SRFrom, AnlAc_SRTo) VALUES (28, 29, 1, 10)");
    struct Case {
        const char* what;
        int32_t budget;
        const char* shown;
    };
    const Case cases[] = {{"saved", 700, "hidden 0\nhidden 1\n"}, {"new", 0, "hidden 0\nhidden 0\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Open(c.budget, "line 1 1;hidden;line 1 2;hidden").text, c.shown);
    }
}

// Rebuilding the view and ordering the tree by code or by name find the current line again by its
// key; after the rebuild by name 2240 "Послуги" stands before 2210 " Предмети ".
TEST_F(BudgetWindow, RebuildsKeepTheCurrentLine) {
    const std::string fund = std::to_string(static_cast<int32_t>(budget::CrcStep(0, 1)));
    const Session session = Open(700, "line 1 2;at;event 351;at;event 1516;at;event 1515;at;line 1;event 351;at");
    const std::string at = "at " + Line(1, 11) + "\n";
    EXPECT_EQ(session.text, at + at + at + at + "at " + fund + "\n");
}

// With the display filter on, the outline's question whether a line is marked answers 1 for the lines
// of the user's filter view only; with it off, for none.
TEST_F(BudgetWindow, WithTheDisplayFilterOnOnlyTheLinesOfTheFilterViewAreMarked) {
    Database().Execute("INSERT INTO BdjNst (Bdj_Rcd, BdjNst_Usr, BdjNst_AccVd, BdjNst_FltCRC) VALUES (700, " +
                       std::to_string(kUser) +
                       ", 5, 0); INSERT INTO BdjAcc (BdjAcc_Rcd, BdjAcc_Usr, BdjAcc_BdjRcd, BdjAcc_CRCRcd) VALUES "
                       "(1, 5, 700, " +
                       Line(1, 10) + ")");
    const Session session =
        Open(700, "line 1 1;marked;line 1 2;marked;event 393;line 1 1;marked;line 1 2;marked;line 1;marked");
    EXPECT_EQ(session.text, "marked 0\nmarked 0\nmarked 1\nmarked 0\nmarked 0\n");
}

// Budget 800 (a year of months) controls 701 and 702; it plans 1000.00 on the line in March, 701 600.00.
class ControlledBudgetWindow : public BudgetWindow {
protected:
    void SetUp() override {
        BudgetWindow::SetUp();
        Structure(8, 104);
        Budget(800, 8, 0, "2024-01-01", "2024-12-31");
        Budget(701, 5, 800, "2024-01-01", "2024-03-31");
        Budget(702, 5, 800, "2024-01-01", "2024-03-31");
        Plan(800, K(1, 10), "2024-03-01", "2024-03-31", 1000);
        Plan(701, K(1, 10), "2024-03-01", "2024-03-31", 600);
    }
    static std::string Mar(const std::string& what) { return what + " plan " + std::to_string(kMar1) + ";"; }
};

TEST_F(ControlledBudgetWindow, APlanAboveWhatTheControlSumLeavesIsRefused) {
    Types("500.00");
    Types("400.00");
    Open(702, "line 1 1;" + Mar("edit") + Mar("edit"), 2, 800);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Внимание | Обнаружено превышение контрольной суммы (1000.00) на "
                                                    "-100.00\nДоступная сумма для корректировки : 400.00"}));
    EXPECT_EQ(Plans(702), (std::vector<std::string>{Line(1, 10) + "|2024-03-01|2024-03-31|400000000|"}));
    (void)kJan1;
}

// A new budget controlled by 800 is saved with its first plan; the save stops while its March line
// leaves part of the control sum undistributed, and goes through once the line adds up to it.
TEST_F(ControlledBudgetWindow, TheSaveStopsWhileAControlledLineIsNotFullyDistributed) {
    Types("300.00");
    const Session partial = Open(0, "from " + std::to_string(kJan1) + ";line 1 1;" + Mar("edit") + "state", 2, 800);
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"Внимание! | Не полностью разнесена сумма по аналитике \"1.2210.Предмети\".\n"
                                        "Контрольная сумма : 1000.00.\nНе разнесенная сумма : 100.00.\nПериод \"01 "
                                        "марта 2024\" - \"31 марта 2024\"."}));
    const std::vector<std::string> saved =
        QueryRows(Database(), "SELECT Bdj_Rcd FROM Bdj WHERE Bdj_Cntr = 800 AND Bdj_Rcd NOT IN (701, 702)", 1);
    ASSERT_EQ(saved.size(), 1u) << "the header is saved";
    // The new budget's cells pend: its line's and the fund line's above it, which no row is written for.
    EXPECT_EQ(partial.text, "read-only 0 pending 2 new 0 budget " + saved[0] + "\n");
    EXPECT_TRUE(Plans(std::stoi(saved[0])).empty()) << "the plan stays pending";

    Host().transcript().Clear();
    Types("400.00");
    Open(0, "from " + std::to_string(kJan1) + ";line 1 1;" + Mar("edit") + "state", 2, 800);
    EXPECT_TRUE(BoxTexts().empty());
    const std::vector<std::string> both =
        QueryRows(Database(), "SELECT Bdj_Rcd FROM Bdj WHERE Bdj_Cntr = 800 AND Bdj_Rcd NOT IN (701, 702)", 1);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(Plans(std::stoi(both[1])), (std::vector<std::string>{Line(1, 10) + "|2024-03-01|2024-03-31|400000000|"}));
}

// The control period is the one of each edited period: February after March finds February.
TEST_F(ControlledBudgetWindow, EachEditedPeriodIsCheckedInItsOwnControlPeriod) {
    Plan(800, K(1, 10), "2024-02-01", "2024-02-29", 50);
    Types("100.00");
    Types("60.00");
    Open(702, "line 1 1;" + Mar("edit") + "edit plan " + std::to_string(kMar1 - 29) + ";", 2, 800);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Внимание | Обнаружено превышение контрольной суммы (50.00) на "
                                                    "-10.00\nДоступная сумма для корректировки : 50.00"}));
    EXPECT_EQ(Plans(702), (std::vector<std::string>{Line(1, 10) + "|2024-03-01|2024-03-31|100000000|"}));
}

}  // namespace
}  // namespace velta::test

namespace velta::test {
namespace {

namespace testing = storage::testing;

using budget_stations::kGo;
using budget_stations::kHolding;
using budget_stations::kSeeded;

// Station 2 types 600.00 into March of 701 through a window of its own.
int PlanAsStation2(host::HostConfig config, const testing::Channel& parent) {
    return budget_stations::EditInWindowAsStation2(std::move(config), parent, 701, 800,
                                                   "line 1 1;edit plan " + std::to_string(kMar1) + ";", "600.00");
}
int LockBudgetAsStation2(host::HostConfig config, const testing::Channel& parent) {
    return budget_stations::LockBudgetAsStation2(std::move(config), parent, 700);
}

class ControlledBudgetStations : public ControlledBudgetWindow {
protected:
    void SetUp() override {}
    void Seed() {
        ControlledBudgetWindow::SetUp();
        Database().Execute("DELETE FROM BdjParam WHERE Bdj_Rcd = 701");
    }
};

// Two stations type 600.00 into March of 701 and 702 at once, each in its window: station 2's row is
// being written when this station's edit begins, so its check waits for that write and refuses.
TEST_F(ControlledBudgetStations, OfTwoStationsPlanningAtOnceOnlyOneStaysWithinTheControlSum) {
    const host::HostConfig config = TestConfig();
    testing::ChildProcess station2([config](const testing::Channel& parent) { return PlanAsStation2(config, parent); });
    Seed();
    Types("600.00");
    {
        const budget_stations::InTurnWithStation2 turn(Database().Handle(), station2.channel(),
                                                       Service().Catalogue().Config().busyTimeout);
        Open(702, "line 1 1;" + Mar("edit"), 2, 800);
        EXPECT_TRUE(turn.Waited()) << "station 2 held its row while this window waited for the write lock";
    }
    EXPECT_EQ(station2.Wait(), 0);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Внимание | Обнаружено превышение контрольной суммы (1000.00) на "
                                                    "-200.00\nДоступная сумма для корректировки : 400.00"}));
    EXPECT_TRUE(Plans(702).empty());
    EXPECT_EQ(Plans(701), (std::vector<std::string>{Line(1, 10) + "|2024-03-01|2024-03-31|600000000|"}));
}

TEST_F(ControlledBudgetStations, ABudgetAnotherStationEditsOpensReadOnly) {
    const host::HostConfig config = TestConfig();
    testing::ChildProcess station2(
        [config](const testing::Channel& parent) { return LockBudgetAsStation2(config, parent); });
    Seed();
    station2.channel().Send(kSeeded);
    ASSERT_EQ(station2.channel().Receive(), kHolding);
    const Session session = Open(700, "line 1 1;" + Apr("edit") + "state");
    EXPECT_EQ(session.text, "read-only 1 pending 0 new 0 budget 700\n");
    EXPECT_FALSE(Host().windows().TakeScriptFailure()) << "no editor ran";
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Блокировка | Запись таблицы Bdj занята другим пользователем"}));
    station2.channel().Send(kGo);
    EXPECT_EQ(station2.Wait(), 0);
}

}  // namespace
}  // namespace velta::test
