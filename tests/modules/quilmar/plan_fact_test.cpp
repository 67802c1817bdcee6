// The plan/fact window through TestQuilmarRoutines: its columns, rows and sums at opening, the editing
// of one plan amount with its analytic items, what refuses an edit, and the group sums of its grid
// base against a brute-force sum.
#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "budget_stations.h"
#include "plan_fact_routines.h"
#include "query_rows.h"
#include "quilmar_fixture.h"
#include "storage/schema_files.h"
#include "system/system_layer.h"
#include "tree_keys.h"
#include "velta/abi/forms.h"
#include "windows/window_system.h"

namespace velta::test {
namespace {

namespace plan_fact = decl::test_quilmar_plan_fact;

constexpr int64_t kOne = 1'000'000;  // 1.00 as the window holds it

uint32_t K(uint32_t fund, uint32_t article) { return budget::CrcStep(budget::CrcStep(0, fund), article); }
std::string Key(uint32_t key) { return std::to_string(static_cast<int32_t>(key)); }

const std::string kFund = Key(budget::CrcStep(0, 1));
const std::string k2210 = Key(K(1, 10));
const std::string k2240 = Key(K(1, 11));

// Budget 700 on structure 5 (fund 1 "1"; KEKV 10 "2210", 11 "2240"; analytic card 31) over the quarter
// from 1 April 2024, April plans 100.00 on (1, 2210) and 50.00 on (1, 2240); debit account 945 is the
// structure's line 1 "Касса", and a state-0 posting of 30.00 on 20.05.2024 has its item 1002 of card 30
// on (1, 2210).
class PlanFactWindow : public QuilmarTest {
protected:
    void SetUp() override {
        Start("TestQuilmarRoutines", Config("TestQuilmarRoutines"));
        storage::CreateSchemaTables(Database(), Host().config().resourceDir / "schema");
        Database().Execute(
            "INSERT INTO TUVELO (Tuvelo_Rcd, Tuvelo_Cd, Tuvelo_Nm, Tuvelo_RcdPar) VALUES (1, '1', 'Загальний фонд', 0);"
            "INSERT INTO payek (PayEK_Rcd, payek_cd, PayEK_Nm, PayEK_RcdPar) VALUES (10, '2210', 'Предмети', 0), "
            "(11, '2240', 'Послуги', 0);"
            "INSERT INTO UserOuObj (UsrObj_Type, UsrObj_Bp, UsrObj_Rcd, UsrOu_Role, UsrOu_CdUsr) VALUES "
            "(23, 0, 1, 0, 1), (21, 0, 10, 0, 1), (21, 0, 11, 0, 1);"
            "INSERT INTO BdjStrSchPr (BdjStr_Rcd, BdjSPr_Npp, BdjSPr_Nm, BdjSPr_HideDl, BdjSPr_TCfg) VALUES "
            "(5, 1, 'Касса', 0, 0);"
            "INSERT INTO BdjStrSchD (BdjStr_Rcd, BdjSS_Sch, BdjSPr_Npp) VALUES (5, 945, 1);"
            "INSERT INTO Pls (Pls_Rcd, Pls_Cd, Pls_CdAnl) VALUES (945, '2311', 30);"
            "INSERT INTO XANL (XANL_RCD, XAnl_CdCrd, XAnl_Lvl, XANL_OWN, XAnl_RcdR) VALUES (1001, 30, 1, 0, 1), "
            "(1002, 30, 2, 1001, 10);"
            "INSERT INTO SrdPrw (Srd_Rcd, Srd_Stt, Srd_Dat, Srd_DatPer, Prw_Dt, Prw_Kt, Prw_RcdCrdDt, Prw_RcdCrdKt, "
            "Prw_Val, Prw_ValCur, Prw_Sm) VALUES (1, 0, '2024-05-20', '2024-05-20', 945, 999, 1002, 0, 0, 0, 30.0)");
        Structure(5);
        Budget(700, 5);
        Plan(700, K(1, 10), "2024-04-01", "2024-04-30", 100);
        Plan(700, K(1, 11), "2024-04-01", "2024-04-30", 50);
    }
    storage::Connection& Database() { return Service().Catalogue().WorkConnection(); }
    host::UiScript& Script() { return Host().windows().script(); }
    void Structure(int32_t structure, int32_t horizon = 102, int32_t type = 0) {
        Database().Execute(
            "INSERT INTO BdjStr (BdjStr_Rcd, BdjStr_PerTypG, BdjStr_PerTypP, BdjStr_Type, BdjStr_AnlCrd) VALUES (" +
            std::to_string(structure) + ", " + std::to_string(horizon) + ", 101, " + std::to_string(type) +
            ", 31);"
            "INSERT INTO BdjStrRcv (BdjStr_Rcd, BdjSR_RcvNpp, BdjSR_Rcv, BdjSR_Nm) VALUES (" +
            std::to_string(structure) + ", 1, 28, 'Фонд'), (" + std::to_string(structure) + ", 2, 29, 'КЕКВ')");
    }
    void Budget(int32_t budget, int32_t structure, int32_t controlling = 0, const char* from = "2024-04-01",
                const char* to = "2024-06-30", int32_t status = 0) {
        Database().Execute(
            "INSERT INTO Bdj (Bdj_Rcd, BdjStr_Rcd, Bdj_Cntr, Bdj_DatStart, Bdj_DatEnd, Bdj_Nmr, Bdj_Stat) VALUES (" +
            std::to_string(budget) + ", " + std::to_string(structure) + ", " + std::to_string(controlling) + ", '" +
            from + "', '" + to + "', '" + std::to_string(budget) + "', " + std::to_string(status) + ")");
    }
    void Plan(int32_t budget, uint32_t line, const char* from, const char* to, int64_t units, int32_t adjustment = 0) {
        Database().Execute(
            "INSERT INTO BdjParam (Bdj_Rcd, BdjCh_Rcd, BdjP_DateB, BdjP_DateE, BdjP_Sm, BdjK_Rcd, BdjP_Anl) VALUES (" +
            std::to_string(budget) + ", " + Key(line) + ", '" + from + "', '" + to + "', " +
            std::to_string(units * kOne) + ", " + std::to_string(adjustment) + ", 0)");
    }
    std::string Drive(const std::string& steps, int32_t mode = 1, int32_t budget = 700, int32_t structure = 5) {
        char text[8192] = {};
        EXPECT_EQ(
            Call<plan_fact::f_DrivePlanFact_>(budget, structure, mode, steps.c_str(), text, uint32_t{sizeof text}), 1);
        return text;
    }
    // The user types the sum into the sum editor and accepts it.
    void Types(const std::string& sum) {
        Script().Type("sum", sum);
        Script().Press(kEventOk);
    }
    std::vector<std::string> Plans(int32_t budget = 700) {
        return QueryRows(Database(),
                         "SELECT BdjCh_Rcd, BdjP_DateB, BdjP_Sm, BdjK_Rcd, BdjP_Anl FROM BdjParam WHERE Bdj_Rcd = " +
                             std::to_string(budget) + " ORDER BY BdjP_DateB, BdjCh_Rcd, BdjK_Rcd",
                         5);
    }
    std::vector<std::string> Items() {
        return QueryRows(Database(),
                         "SELECT XAnl_Rcd, XAnl_Lvl, XAnl_Own, XAnl_RcdR, XAnl_Cd FROM XAnl WHERE XAnl_CdCrd = 31 "
                         "ORDER BY XAnl_Lvl",
                         5);
    }
    static std::string Cells(const std::string& caption, const std::vector<std::string>& rows) {
        std::string steps;
        for (const std::string& row : rows) steps += "row " + row + ";cell " + caption + ";";
        return steps;
    }
};

TEST_F(PlanFactWindow, ItsColumnsArePeriodsPlansWithEachLinesFactAndDeviationThenTheTotals) {
    struct Case {
        int32_t mode;
        std::string columns;
    };
    const Case cases[] = {
        {1,
         "Вх.Сальдо План|Апрель План|Апрель Касса|Апрель Отклонение Касса|Май План|Май Касса|Май Отклонение "
         "Касса|Июнь План|Июнь Касса|Июнь Отклонение Касса|Итог План|Итог Факт|Итог Отклонение\n"},
        {0, "Вх.Сальдо План|Апрель План|Май План|Июнь План|Итог План\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(Drive("columns", c.mode), c.columns);
    }
}

TEST_F(PlanFactWindow, RowsCarryTheirPlansFactsAndDeviationsAndGroupsTheSumsOfTheirChildren) {
    const std::string text =
        Drive("rows;" + Cells("Апрель План", {k2210, k2240, kFund}) + "total Апрель План;" +
              Cells("Май Касса", {k2210, k2240, kFund}) + "row " + k2210 +
              ";cell Май Отклонение Касса;cell Итог План;cell Итог Факт;cell Итог Отклонение;total Итог Факт");
    EXPECT_EQ(text,
              "1|2 2210|0 2240|0\n"
              "Апрель План 100000000\nАпрель План 50000000\nАпрель План 150000000\n"
              "total Апрель План 150000000\n"
              "Май Касса 30000000\nМай Касса 0\nМай Касса 30000000\n"
              "Май Отклонение Касса -30000000\nИтог План 100000000\nИтог Факт 30000000\n"
              "Итог Отклонение 70000000\ntotal Итог Факт 30000000\n");
}

// Fund 2 beside fund 1, both over 2210 and 2240. The outline opens a level under the row its path
// holds a level above, though the grid's cursor went elsewhere since (an edit carried up, a search);
// a saved path comes back with its row current.
TEST_F(PlanFactWindow, TheOutlineOpensALevelUnderThePathsRowWhereverTheCursorWent) {
    Database().Execute(
        "INSERT INTO TUVELO (Tuvelo_Rcd, Tuvelo_Cd, Tuvelo_Nm, Tuvelo_RcdPar) VALUES (2, '2', 'Спеціальний фонд', 0);"
        "INSERT INTO UserOuObj (UsrObj_Type, UsrObj_Bp, UsrObj_Rcd, UsrOu_Role, UsrOu_CdUsr) VALUES (23, 0, 2, 0, 1)");
    const std::string steps = "outline 1 1;outline 3 1;row " + k2210 + ";outline 1 2;outline 3 2;outline 1 4;" +
                              "outline 17 2;row " + kFund + ";outline 18 2;outline 6 1;outline 1 2";
    EXPECT_EQ(Drive(steps), "1 1\n1 2\n1 2210\n1 2240\n0 2240\n1 2240\n1 2240\n1 2\n1 2210\n");
}

// 1516 orders the rows of a level by name ("Послуги" before "Предмети"), 1515 by code again.
TEST_F(PlanFactWindow, TheRowsAreOrderedByNameOrByCode) {
    EXPECT_EQ(Drive("event 1516;rows;event 1515;rows"), "1|2 2240|0 2210|0\n1|2 2210|0 2240|0\n");
}

// An adjustment row of 20.00 beside the cell's own row: the cell shows both, and an edit starts from both.
TEST_F(PlanFactWindow, ACellIsEveryStoredRowOfItsLineAndPeriod) {
    Plan(700, K(1, 10), "2024-04-01", "2024-04-30", 20, 9);
    Types("150.00");
    const std::string text = Drive("row " + k2210 + ";cell Апрель План;edit Апрель План;row " + k2210 +
                                   ";cell Апрель План;row " + kFund + ";cell Апрель План");
    EXPECT_EQ(text, "Апрель План 120000000\nАпрель План 150000000\nАпрель План 200000000\n");
    const std::vector<std::string> plans = Plans();
    ASSERT_EQ(plans.size(), 3u);
    EXPECT_EQ(plans[0].substr(0, plans[0].rfind('|')), k2210 + "|2024-04-01|130000000|0");
    EXPECT_EQ(plans[1], k2210 + "|2024-04-01|20000000|9|0");
}

TEST_F(PlanFactWindow, AnEditWritesTheCellWithTheAnalyticItemsOfItsPathAndCarriesItUp) {
    Types("120.00");
    Types("130.00");
    const std::string text =
        Drive("row " + k2210 + ";edit Апрель План;row " + k2210 +
              ";cell Апрель План;cell Апрель Отклонение Касса;cell Итог План;row " + kFund +
              ";cell Апрель План;total Апрель План;total Итог Отклонение;row " + k2210 + ";edit Апрель План");
    EXPECT_EQ(text,
              "Апрель План 120000000\nАпрель Отклонение Касса 120000000\nИтог План 120000000\n"
              "Апрель План 170000000\ntotal Апрель План 170000000\ntotal Итог Отклонение 140000000\n");
    const std::vector<std::string> items = Items();
    ASSERT_EQ(items.size(), 2u) << "the second edit reuses both items";
    const std::string first = items[0].substr(0, items[0].find('|'));
    const std::string second = items[1].substr(0, items[1].find('|'));
    EXPECT_EQ(items[0], first + "|1|0|1|1");
    EXPECT_EQ(items[1], second + "|2|" + first + "|10|2210");
    EXPECT_EQ(Plans(), (std::vector<std::string>{k2210 + "|2024-04-01|130000000|0|" + second,
                                                 k2240 + "|2024-04-01|50000000|0|0"}));
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
}

// Nothing is edited on a group row, in a fact or total column, in an approved budget, on a summary
// structure, or while the user's visa is set; the editor never opens.
TEST_F(PlanFactWindow, CellsThatAreNoPlanOfTheLastLevelOrABudgetThatMayNotChangeRefuseTheEdit) {
    Structure(6, 102, 1);
    Budget(710, 5, 0, "2024-04-01", "2024-06-30", 1);
    Budget(711, 6);
    Database().Execute(
        "INSERT INTO BdjVisaDepend (BdjV_Rcd, BdjStr_Rcd, BdjV_URole, BdjV_URcd, BdjV_Own) VALUES (3, 5, 0, 1, 0);");
    struct Case {
        const char* what;
        int32_t budget;
        std::string steps;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"group row", 700, "row " + kFund + ";edit Апрель План", {}},
        {"fact column", 700, "row " + k2210 + ";edit Май Касса", {}},
        {"plan total", 700, "row " + k2210 + ";edit Итог План", {}},
        {"approved budget", 710, "row " + k2210 + ";edit Апрель План", {}},
        {"summary structure", 711, "row " + k2210 + ";edit Апрель План", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host().transcript().Clear();
        Drive(c.steps, 1, c.budget, c.budget == 711 ? 6 : 5);
        EXPECT_EQ(BoxTexts(), c.boxes);
    }
    Database().Execute("INSERT INTO BdjVisaMarks (BdjV_Rcd, Bdj_Rcd, BdjV_Visa) VALUES (3, 700, 1)");
    Drive("row " + k2210 + ";edit Апрель План");
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"Внимание | Настройка виз не позволяет редактировать суммы бюджета."}));
    EXPECT_EQ(Plans(),
              (std::vector<std::string>{k2210 + "|2024-04-01|100000000|0|0", k2240 + "|2024-04-01|50000000|0|0"}));
    EXPECT_TRUE(Items().empty());
    EXPECT_FALSE(Host().windows().TakeScriptFailure()) << "no editor ran";
}

// The write refused by the database: the grid keeps its amounts and no analytic item stays behind.
TEST_F(PlanFactWindow, AFailedWriteLeavesTheGridAndTheItemsAsTheyWere) {
    Database().Execute(
        "CREATE TEMP TRIGGER refuse_plans BEFORE UPDATE ON BdjParam BEGIN SELECT RAISE(ABORT, 'refused'); END");
    Types("120.00");
    const std::string text = Drive("row " + k2210 + ";edit Апрель План;row " + k2210 + ";cell Апрель План;row " +
                                   kFund + ";cell Апрель План");
    EXPECT_EQ(text, "Апрель План 100000000\nАпрель План 150000000\n");
    EXPECT_TRUE(Items().empty());
}

}  // namespace
}  // namespace velta::test

namespace velta::test {
namespace {

// The card the user fills: accepted, it hands back what was typed; read-only, nothing. The consolidated
// budget and the centre stay as given, a control budget that cannot be read becomes none.
TEST_F(PlanFactWindow, TheBudgetCardHandsBackWhatWasTypedUnlessItIsReadOnly) {
    struct Case {
        int32_t readOnly;
        int32_t answer;
        std::string number;
        std::vector<int32_t> values;
    };
    const Case cases[] = {{0, kEventOk, "16", {4, 5, 0}}, {1, kEventCancel, "15", {4, 5, 6}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.readOnly);
        Script().Type("number", "16");
        Script().Press(kEventOk);
        char number[51] = "15";
        char addition[256] = "Смета";
        int32_t values[3] = {};
        EXPECT_EQ(Call<plan_fact::f_RunBudgetCard_>(c.readOnly, number, addition, values), c.answer);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(std::string(addition), "Смета");
        EXPECT_EQ(std::vector<int32_t>(values, values + 3), c.values);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
    }
}

// The register opens the window over its form, which binds the header, opens and closes it.
TEST_F(PlanFactWindow, TheRegisterRunsItsForm) {
    Script().Close();
    EXPECT_EQ(Call<plan_fact::f_OpenPlanFact_>(700, 5, 1, 3), 1);
    EXPECT_TRUE(Script().Empty());
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_TRUE(BoxTexts().empty());
}

// The period combo shows the period of the structure's main type that holds the budget's start (a text
// naming none puts it back), and the opening tells the debugger how long the load took (a lap without a label) and how
// long it all took.
TEST_F(PlanFactWindow, ItsPeriodComboShowsTheBudgetsPeriodAndTheDebuggerHearsHowLongTheOpeningTook) {
    const std::pair<int32_t, const char*> cases[] = {{102, "01.04.2024 - 30.06.2024"},
                                                     {104, "01.01.2024 - 31.12.2024"}};
    for (const auto& [horizon, shown] : cases) {
        SCOPED_TRACE(horizon);
        Database().Execute("DELETE FROM BdjStr; DELETE FROM BdjStrRcv");
        Structure(5, horizon);
        Host().system().ClearDebugOutput();
        Script().Type("period", "x").ExpectText("period", shown).Close();
        EXPECT_EQ(Call<plan_fact::f_OpenPlanFact_>(700, 5, 1, 0), 1);
        EXPECT_FALSE(Host().windows().TakeScriptFailure()) << Host().transcript().Render();
        std::vector<std::string> timings;
        for (const std::string& line : Host().system().DebugOutput())
            if (line.starts_with("Время выполнения "))
                timings.push_back(line.substr(0, line.rfind(" =") + 2) + (line.ends_with(" c.\n") ? " c." : " ?"));
        EXPECT_EQ(timings, (std::vector<std::string>{
                               "Время выполнения  = c.",
                               "Время выполнения \nCFullBdj::BOS:Время построения информации о бюджете с суммами= = c.",
                           }));
    }
}

// The total line carries the balance, the plan columns and the plan total, each shown and captioned with
// its grid caption and "XX"; the fact and deviation columns and their totals stay out of it.
TEST_F(PlanFactWindow, TheTotalLineBindsThePlanColumnsOnly) {
    Script().Close();
    Host().transcript().Clear();
    EXPECT_EQ(Call<plan_fact::f_OpenPlanFact_>(700, 5, 1, 0), 1);
    const std::pair<uint32_t, const char*> columns[] = {{0x6000190, "Вх.Сальдо План"},
                                                        {0x6000191, "Апрель План"},
                                                        {0x6000194, "Май План"},
                                                        {0x6000197, "Июнь План"},
                                                        {0x600019a, "Итог План"}};
    std::vector<std::string> expected;
    for (const auto& [id, caption] : columns) {
        const std::string at = "(0x9000001, " + std::to_string(id) + ", ";
        expected.push_back("window.SetColumnTotal" + at + "\"Bdj_SSm" + std::to_string(id - 0x6000190 + 1) + "\")");
        expected.push_back("window.ShowColumn" + at + "1)");
        expected.push_back("window.ColumnCaption" + at + "\"" + caption + "XX\")");
    }
    std::vector<std::string> bound;
    for (const std::string& call : CallsOfAny({"window.ColumnCaption", "window.SetColumnTotal", "window.ShowColumn"}))
        if (call.starts_with("window.ColumnCaption") ? call.ends_with("XX\")")
                                                     : call.find("m_SummFld") == std::string::npos)
            bound.push_back(call);
    // The opening binds them once, and so does every later 5507.
    ASSERT_GE(bound.size(), expected.size());
    bound.resize(expected.size());
    EXPECT_EQ(bound, expected);
}

// The window's card shows the header and takes nothing back: this window writes no header.
TEST_F(PlanFactWindow, ItsBudgetCardChangesNothing) {
    Script().Type("number", "99");
    Script().Press(kEventOk);
    Drive("event 1201");
    EXPECT_FALSE(Host().windows().TakeScriptFailure()) << "the card ran";
    EXPECT_EQ(QueryRows(Database(), "SELECT Bdj_Nmr, Bdj_CO, Bdj_Cntr FROM Bdj WHERE Bdj_Rcd = 700", 3),
              (std::vector<std::string>{"700|0|0"}));
}

namespace testing = storage::testing;
using budget_stations::kGo;
using budget_stations::kHolding;
using budget_stations::kSeeded;

// Budget 800 (a year on structure 8) controls 701 and 702 (the first quarter on structure 5) with
// 1000.00 on (1, 2210) in March.
class PlanFactStations : public PlanFactWindow {
protected:
    void SetUp() override {}
    void Seed() {
        PlanFactWindow::SetUp();
        Structure(8, 104);
        Budget(800, 8, 0, "2024-01-01", "2024-12-31");
        Budget(701, 5, 800, "2024-01-01", "2024-03-31");
        Budget(702, 5, 800, "2024-01-01", "2024-03-31");
        Plan(800, K(1, 10), "2024-03-01", "2024-03-31", 1000);
    }
};

// Two stations type 600.00 into March of 701 and 702 at once: the second check waits for the first
// station's write and refuses, and the grid keeps its amount.
TEST_F(PlanFactStations, OfTwoStationsPlanningAtOnceUnderOneControlOnlyOnePasses) {
    const host::HostConfig config = TestConfig();
    testing::ChildProcess station2([config](const testing::Channel& parent) {
        return budget_stations::PlanAsStation2(config, parent, 701, k2210);
    });
    Seed();
    station2.channel().Send(kSeeded);
    ASSERT_EQ(station2.channel().Receive(), kHolding);
    station2.channel().Send(kGo);
    Types("600.00");
    const std::string text = Drive("row " + k2210 + ";edit Март План;row " + k2210 + ";cell Март План", 1, 702);
    EXPECT_EQ(station2.Wait(), 0);
    EXPECT_EQ(text, "Март План 0\n");
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Внимание | Обнаружено превышение контрольной суммы (1000.00) на "
                                                    "-200.00\nДоступная сумма для корректировки : 400.00"}));
    EXPECT_TRUE(Plans(702).empty());
    EXPECT_TRUE(Items().empty());
}

// While another station holds the budget the window shows it and edits nothing.
TEST_F(PlanFactStations, ABudgetAnotherStationHoldsIsNotEdited) {
    const host::HostConfig config = TestConfig();
    testing::ChildProcess station2([config](const testing::Channel& parent) {
        return budget_stations::LockBudgetAsStation2(config, parent, 700);
    });
    Seed();
    station2.channel().Send(kSeeded);
    ASSERT_EQ(station2.channel().Receive(), kHolding);
    const std::string text = Drive("state;row " + k2210 + ";edit Апрель План;cell Апрель План");
    EXPECT_EQ(text, "locked 0 forbidden 0\nАпрель План 100000000\n");
    EXPECT_FALSE(Host().windows().TakeScriptFailure()) << "no editor ran";
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Блокировка | Запись таблицы Bdj занята другим пользователем"}));
    station2.channel().Send(kGo);
    EXPECT_EQ(station2.Wait(), 0);
}

// Random trees of up to four levels whose rows of the last level are subtracted now and then, summed by
// the grid base and by brute force; then random edits of last-level cells carried upward against a
// summing of the edited tree from scratch.
class PlanGridSums : public QuilmarTest {
protected:
    void SetUp() override {
        Start("TestQuilmarRoutines", Config("TestQuilmarRoutines"));
        storage::CreateSchemaTables(Database(), Host().config().resourceDir / "schema");
    }
    storage::Connection& Database() { return Service().Catalogue().WorkConnection(); }

    struct Row {
        uint32_t parent;
        int32_t level;
        int32_t icon;
        int64_t values[2];
    };
    using Tree = std::map<uint32_t, Row>;

    static Tree RandomTree(std::mt19937& random) {
        Tree tree;
        std::vector<std::vector<uint32_t>> byLevel(5);
        byLevel[0].push_back(0);
        const int levels = 1 + static_cast<int>(random() % 4);
        uint32_t next = 1;
        for (int level = 1; level <= levels; ++level)
            for (const uint32_t parent : byLevel[level - 1]) {
                const int children = level == 1 ? 1 + static_cast<int>(random() % 3) : static_cast<int>(random() % 4);
                for (int n = 0; n < children; ++n) {
                    const uint32_t key = next++ * 7919u;  // keys far apart, as path keys are
                    const bool leaf = level == levels;
                    const int32_t icon = leaf ? (random() % 4 == 0 ? 1 : 0) : 2;
                    const int64_t a = static_cast<int64_t>(random() % 1000) * 1'000'000;
                    const int64_t b = static_cast<int64_t>(random() % 1000) * 10'000;
                    tree[key] = {parent, level, icon, {a, b}};
                    byLevel[level].push_back(key);
                }
            }
        return tree;
    }
    // Group values from their leaves; the totals from level 1.
    static std::string BruteForce(const Tree& tree) {
        std::map<uint32_t, std::array<int64_t, 2>> sums;
        std::array<int64_t, 2> totals{};
        const std::function<std::array<int64_t, 2>(uint32_t)> sum = [&](uint32_t key) {
            const Row& row = tree.at(key);
            std::array<int64_t, 2> value{row.values[0], row.values[1]};
            bool group = false;
            for (const auto& [child, below] : tree)
                if (below.parent == key) {
                    if (!group) value = {0, 0};
                    group = true;
                    const std::array<int64_t, 2> part = sum(child);
                    for (int c = 0; c < 2; ++c) value[c] += below.icon == 1 ? -part[c] : part[c];
                }
            sums[key] = value;
            return value;
        };
        for (const auto& [key, row] : tree)
            if (row.level == 1) {
                const std::array<int64_t, 2> part = sum(key);
                for (int c = 0; c < 2; ++c) totals[c] += row.icon == 1 ? -part[c] : part[c];
            }
        std::string text;
        for (const auto& [key, value] : sums)
            text += std::to_string(key) + " " + std::to_string(value[0]) + " " + std::to_string(value[1]) + "\n";
        return text + "total " + std::to_string(totals[0]) + " " + std::to_string(totals[1]) + "\n";
    }
    static std::string RowsText(const Tree& tree) {
        std::string text;
        for (const auto& [key, row] : tree)
            text += std::to_string(key) + " " + std::to_string(row.parent) + " " + std::to_string(row.level) + " " +
                    std::to_string(row.icon) + " " + std::to_string(row.values[0]) + " " +
                    std::to_string(row.values[1]) + ";";
        return text;
    }
    std::string Grid(const Tree& tree, const std::string& edits) {
        char text[65536] = {};
        EXPECT_EQ(Call<plan_fact::f_PlanGridSums_>(RowsText(tree).c_str(), edits.c_str(), text, uint32_t{sizeof text}),
                  1);
        return text;
    }
};

TEST_F(PlanGridSums, GroupSumsAndTotalsEqualABruteForceSumBeforeAndAfterEdits) {
    std::mt19937 random(66);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        Tree tree = RandomTree(random);
        // A group keeps nothing of its own: what it held is replaced by its children's sums.
        for (auto& [key, row] : tree)
            if (row.icon == 2) row.values[0] = 5 * kOne;
        EXPECT_EQ(Grid(tree, ""), BruteForce(tree));
        std::vector<uint32_t> leaves;
        for (const auto& [key, row] : tree)
            if (row.icon != 2) leaves.push_back(key);
        if (leaves.empty()) continue;
        std::string edits;
        for (int n = 0; n < 5; ++n) {
            const uint32_t key = leaves[random() % leaves.size()];
            const size_t column = random() % 2;
            const int64_t amount = static_cast<int64_t>(random() % 500) * kOne;
            tree[key].values[column] = amount;
            edits += std::to_string(key) + " " + std::to_string(column) + " " + std::to_string(amount) + ";";
        }
        EXPECT_EQ(Grid(tree, edits), BruteForce(tree));
    }
}

}  // namespace
}  // namespace velta::test
