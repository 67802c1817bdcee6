// The full-budget window's commands beside editing: the export of the budget for the host's reports,
// the states of its commands and the actualisation.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "answers/answered_values.h"
#include "budget_window_routines.h"
#include "celmon/centre_combo.h"
#include "maltorn/boxes.h"
#include "quentar/module_state.h"
#include "query_rows.h"
#include "quilmar_fixture.h"
#include "report_routines_exports.h"
#include "storage/schema_files.h"
#include "tree_keys.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/weskas.h"
#include "windows/window_system.h"

namespace velta::test {
namespace {

uint32_t K(uint32_t fund, uint32_t article) { return budget::CrcStep(budget::CrcStep(0, fund), article); }

// The item combo of the analytic filter: fund 1 for the fund's receiver (28), 2210 (10) for KEKV's.
int ChooseFundOneAnd2210(int message, uint32_t, uint32_t, decl::weskas::AnlItemComboBlock* block) {
    if (message == decl::kavune::kComboEdited) *block->item = *block->kind == 28 ? 1 : 10;
    return 0;
}

// Budget 700 on structure 5 (fund 1 "Загальний фонд"; KEKV 10 "2210" " Предмети ", 11 "2240"), a
// quarter of months from 1 April 2024, plans 100.00 on (1, 10) in April.
class BudgetWindowCommands : public QuilmarTest {
protected:
    void SetUp() override {
        Start("TestQuilmarRoutines", Config("TestQuilmarRoutines"));
        storage::CreateSchemaTables(Database(), Host().config().resourceDir / "schema");
        Database().Execute(
            "INSERT INTO TUVELO (Tuvelo_Rcd, Tuvelo_Cd, Tuvelo_Nm, Tuvelo_RcdPar) VALUES (1, '1', 'Загальний фонд', 0);"
            "INSERT INTO payek (PayEK_Rcd, payek_cd, PayEK_Nm, PayEK_RcdPar) VALUES (10, '2210', ' Предмети ', 0), "
            "(11, '2240', 'Послуги', 0);"
            "INSERT INTO BdjStr (BdjStr_Rcd, BdjStr_PerTypG, BdjStr_PerTypP, BdjStr_Type) VALUES (5, 102, 101, 0);"
            "INSERT INTO BdjStrRcv (BdjStr_Rcd, BdjSR_RcvNpp, BdjSR_Rcv, BdjSR_Nm) VALUES (5, 1, 28, 'Фонд'), "
            "(5, 2, 29, 'КЕКВ');"
            "INSERT INTO BdjStrSchPr (BdjStr_Rcd, BdjSPr_Npp, BdjSPr_Nm, BdjSPr_HideDl) VALUES (5, 1, 'Касса', 0);"
            "INSERT INTO Bdj (Bdj_Rcd, BdjStr_Rcd, Bdj_Cntr, Bdj_DatStart, Bdj_DatEnd, Bdj_Nmr, Bdj_Stat) VALUES "
            "(700, 5, 0, '2024-04-01', '2024-06-30', '700', 0);");
        Plan(K(1, 10), 100000000);
        Host().linker().HostModule("WESKAS").Replace<decl::weskas::b_AnlFinProc_>(ChooseFundOneAnd2210);
    }
    void ChooseFilter() {
        for (int row = 1; row <= 2; ++row)
            Script().Select("grid", row).KeyIn("grid", kEventCurrentRowChanged).Type("code", "x");
        Script().Press(kEventOk);
    }
    storage::Connection& Database() { return Service().Catalogue().WorkConnection(); }
    host::UiScript& Script() { return Host().windows().script(); }
    void Plan(uint32_t line, int64_t sum) {
        Database().Execute(
            "DELETE FROM BdjParam WHERE BdjCh_Rcd = " + std::to_string(static_cast<int32_t>(line)) +
            "; INSERT INTO BdjParam (Bdj_Rcd, BdjCh_Rcd, BdjP_DateB, BdjP_DateE, BdjP_Sm, BdjK_Rcd) VALUES (700, " +
            std::to_string(static_cast<int32_t>(line)) + ", '2024-04-01', '2024-04-30', " + std::to_string(sum) +
            ", 0)");
    }
    // Runs the window with the script given so far; the script must have been played whole.
    void Run() {
        EXPECT_EQ(Call<decl::test_quilmar_window::f_OpenFullBudget_>(700, 5, 2, 0), 1);
        EXPECT_FALSE(Host().windows().TakeScriptFailure()) << Host().transcript().Render();
    }
    static std::string Key() { return std::to_string(static_cast<int32_t>(budget::CrcKeyPair(~0U, 0, 1))); }
    std::vector<std::string> Exported() {
        return QueryRows(Database(),
                         "SELECT BdjXML_Rcd, BdjXML_CD1, BdjXML_NM1, BdjXML_ST1, BdjXML_CD2, BdjXML_NM2, BdjXML_ST2, "
                         "BdjXML_CD3, BdjXML_Plan, BdjXML_Fact, BdjXML_FactO, BdjXML_Delt, BdjXML_Year, "
                         "BdjXML_MonthB, BdjXML_MonthE FROM BdjXML ORDER BY BdjXML_Rcd, BdjXML_MonthB",
                         15);
    }
};

// The export replaces the rows of the workstation's key, one per node with sums and period, and
// leaves another station's rows; its sums are the model's in the accounting currency's smallest unit
// times 10^(6 - d), so that d = 3 stores the same sums as d = 2.
TEST_F(BudgetWindowCommands, TheExportReplacesTheStationsRowsWithSumsScaledByTheCurrencysDecimals) {
    Host().moduleState().reportCargo()[67] = 5;
    const std::string april = Key() + "|1|Загальний фонд|1.Загальний фонд|2210|Предмети|2210.Предмети||";
    const std::string period = "|2024|2024-04-01|2024-04-30";
    Script().Press(1949).Close();
    Run();
    EXPECT_EQ(Exported(), (std::vector<std::string>{april + "100000000|0|0|100000000" + period}));

    Database().Execute("INSERT INTO BdjXML (BdjXML_Rcd, BdjXML_CD1) VALUES (77, '9')");
    const std::string other = "77|9|||||||0|0|0|0|0|1876-12-31|1876-12-31";
    struct Case {
        const char* what;
        const char* setUp;
    };
    const Case cases[] = {{"two decimals", ""}, {"three decimals", "INSERT INTO SVal (Val_Cd, Val_Mn) VALUES (1, 3)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (*c.setUp != '\0') Database().Execute(c.setUp);
        Plan(K(1, 10), 20000000);
        Script().Press(1949).Close();
        Run();
        EXPECT_EQ(Exported(), (std::vector<std::string>{other, april + "20000000|0|0|20000000" + period}));
    }
}

// An export that cannot delete the station's old rows writes no new rows beside them, and tells.
TEST_F(BudgetWindowCommands, AnExportThatCannotDeleteTheOldRowsKeepsThemAloneAndTells) {
    Host().moduleState().reportCargo()[67] = 5;
    Script().Press(1949).Close();
    Run();
    const std::vector<std::string> exported = Exported();
    ASSERT_EQ(exported.size(), 1u);
    Database().Execute("CREATE TEMP TRIGGER kept BEFORE DELETE ON BdjXML BEGIN SELECT RAISE(ABORT, 'kept'); END");
    Plan(K(1, 10), 20000000);
    Host().transcript().Clear();
    Script().Press(1949).Close();
    Run();
    Database().Execute("DROP TRIGGER kept");
    EXPECT_EQ(Exported(), exported);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Ошибка | Изменения не сохранены."});
}

// A print request other than the export adds (budget, structure) to the report's list of pairs, when
// the report keeps one, and exports nothing; every print hands the budget's two fields to the report.
TEST_F(BudgetWindowCommands, APrintRequestListsTheBudgetAndHandsItsFields) {
    std::vector<std::pair<int32_t, int32_t>> pairs;
    auto& cargo = Host().moduleState().reportCargo();
    cargo[67] = 3;
    auto* list = &pairs;
    std::memcpy(cargo.data() + 68, &list, sizeof(void*));
    Script().Press(1949).Press(1947).Close();
    Run();
    std::memset(cargo.data() + 68, 0, sizeof(void*));
    EXPECT_EQ(pairs, (std::vector<std::pair<int32_t, int32_t>>{{700, 5}}));
    EXPECT_EQ(QueryRows(Database(), "SELECT count(*) FROM sqlite_master WHERE name = 'BdjXML'", 1),
              std::vector<std::string>{"0"})
        << "no export ran";
    const auto& entries = Host().transcript().Entries();
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const auto& entry) { return entry.text == "report fields: Bdj_Rcd BdjStr_Rcd"; }),
              2);
}

// The report tables are built at the first print of the report, and again only when the view, the
// display filter or the sums changed since; each build writes the report sums' work base anew.
TEST_F(BudgetWindowCommands, TheReportTablesAreRebuiltOnlyAfterAChange) {
    struct Case {
        const char* what;
        const char* steps;
        int builds;
    };
    const Case cases[] = {
        {"twice unchanged", "event 1962;event 1962", 1},
        {"the display filter toggled", "event 1962;event 393;event 1962", 2},
        {"a rebuild of the view", "event 1962;event 351;event 1962", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host().transcript().Clear();
        char text[64] = {};
        Call<decl::test_quilmar_window::f_DriveFullBudget_>(700, 5, 2, 0, c.steps, text, uint32_t{sizeof text});
        const auto& entries = Host().transcript().Entries();
        EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                                [](const auto& entry) { return entry.text.find("(\"tBdjRepSm") != std::string::npos; }),
                  c.builds);
    }
}

// 1401 with the KEKV level moved up shows KEKV above the fund, the plan under the new line; 1402 gives
// back the structure's view with its sums. A cancelled dialog changes nothing.
TEST_F(BudgetWindowCommands, PlacementsRelinkTheViewAndTheWayBackRestoresIt) {
    const std::string april = "cell plan 53782";
    const std::string show = "line 1;shown;line 1 1;" + april;
    const auto moved = static_cast<int32_t>(budget::CrcStep(budget::CrcStep(0, 10), 1));
    const std::string before =
        "shown 1. Загальний фонд|2\n" + std::to_string(static_cast<int32_t>(K(1, 10))) + " 10000\n";
    const std::string after = "shown 2210. Предмети|2\n" + std::to_string(moved) + " 10000\n";
    Script().Select("rows", 2).Press(397).Press(kEventOk);
    Script().Select("rows", 2).Press(397).Close();
    char text[1024] = {};
    Call<decl::test_quilmar_window::f_DriveFullBudget_>(
        700, 5, 2, 0, (show + ";event 1401;" + show + ";event 1402;" + show + ";event 1401;" + show).c_str(), text,
        uint32_t{sizeof text});
    EXPECT_EQ(std::string(text), before + after + before + before);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
}

// Placements changed a second time are placed from the structure's order over the structure's sums:
// the same move again shows the same lines and sums, and 1402 then gives the structure's view back.
TEST_F(BudgetWindowCommands, PlacementsChangedTwiceKeepTheSums) {
    const std::string show = "line 1;shown;line 1 1;cell plan 53782;total plan 53782";
    const auto moved = static_cast<int32_t>(budget::CrcStep(budget::CrcStep(0, 10), 1));
    const std::string total = "total 10000\n";
    const std::string before =
        "shown 1. Загальний фонд|2\n" + std::to_string(static_cast<int32_t>(K(1, 10))) + " 10000\n" + total;
    const std::string after = "shown 2210. Предмети|2\n" + std::to_string(moved) + " 10000\n" + total;
    Script().Select("rows", 2).Press(397).Press(kEventOk);
    Script().Select("rows", 2).Press(397).Press(kEventOk);
    char text[1024] = {};
    Call<decl::test_quilmar_window::f_DriveFullBudget_>(
        700, 5, 2, 0, (show + ";event 1401;" + show + ";event 1401;" + show + ";event 1402;" + show).c_str(), text,
        uint32_t{sizeof text});
    EXPECT_EQ(std::string(text), before + after + after + before);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
}

// The card editor shows the stored header; accepted, the window's fields take its values and the save
// writes them; cancelled, nothing changes. A read-only window shows the card read-only, opened on its
// visa page, and takes nothing typed into it back, so that closing it asks nothing.
TEST_F(BudgetWindowCommands, TheHeaderEditTakesTheCardsValuesForTheNextSave) {
    struct Case {
        const char* what;
        int32_t viewMode;
        std::function<void(host::UiScript&)> user;
        std::string stored;
    };
    const Case cases[] = {
        {"accepted", 2,
         [](host::UiScript& s) {
             s.Press(1201).ExpectText("number", "700").Type("number", "701").Type("addition", "Нова");
             s.Pick("centre-code", "ЦВ-5").ExpectText("centre-name", "Відділ").Press(kEventOk);
             s.ExpectText("number", "701").Press(316);
         },
         "701|Нова|5"},
        {"accepted, the centre as stored", 2,
         [](host::UiScript& s) { s.Press(1201).Type("number", "702").Press(kEventOk).Press(316); }, "702||3"},
        {"cancelled", 2, [](host::UiScript& s) { s.Press(1201).Type("number", "701").Press(kEventEsc); }, "700||3"},
        {"read-only", 1,
         [](host::UiScript& s) { s.Press(1201).Type("number", "701").Press(kEventOk).ExpectText("number", "700"); },
         "700||3"},
    };
    host::AddContractCentre(int16_t{5}, "ЦВ-5", "Відділ");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host().transcript().Clear();
        Database().Execute("UPDATE Bdj SET Bdj_Nmr = '700', Bdj_Add = '', Bdj_CO = 3 WHERE Bdj_Rcd = 700");
        c.user(Script());
        Script().Close();
        EXPECT_EQ(Call<decl::test_quilmar_window::f_OpenFullBudget_>(700, 5, c.viewMode, 0), 1);
        EXPECT_EQ(CallsOf("KAVUNE.s_Bm_Select_(").size(), c.viewMode == 1 ? 1U : 0U);
        EXPECT_FALSE(Host().windows().TakeScriptFailure()) << Host().transcript().Render();
        EXPECT_EQ(QueryRows(Database(), "SELECT Bdj_Nmr, Bdj_Add, Bdj_CO FROM Bdj WHERE Bdj_Rcd = 700", 3),
                  std::vector<std::string>{c.stored});
    }
}

// The window's header reads a responsibility centre's code into 20 characters; the centre the header
// edit takes over keeps 50 of them.
TEST_F(BudgetWindowCommands, EachFormKeepsAsMuchOfTheCentresCodeAsItReadsItIn) {
    const std::string code = "ABCDEFGHIJKLMNOPQRSTUVWXY";
    host::SetAnsweredValues("RUMBEL.f_GetDogOtv_", {code, "Відділ освіти"});
    Script().ExpectText("centre-code", code.substr(0, 20)).ExpectText("centre-name", "Відділ освіти");
    Script().Press(1201).Press(kEventOk).ExpectText("centre-code", code).Close();
    EXPECT_EQ(Call<decl::test_quilmar_window::f_OpenFullBudget_>(700, 5, 2, 0), 1);
    EXPECT_FALSE(Host().windows().TakeScriptFailure()) << Host().transcript().Render();
}

// The command states for the cursor's line and column: each case names its window and where the
// cursor stands, and the states of edit-sum, postings, fact-data, save, edit-header, edit-placements
// and actualise in that order ("+" enabled or shown, "-" disabled or hidden). A read-only or
// restructured window leaves postings as the states before left it; a filtered one stops sum edits.
TEST_F(BudgetWindowCommands, TheCommandStatesFollowTheRightsTheLineAndTheColumnKind) {
    Database().Execute(
        "INSERT INTO BdjStr (BdjStr_Rcd, BdjStr_PerTypG, BdjStr_PerTypP, BdjStr_Type) VALUES (6, 102, 101, 1);"
        "INSERT INTO BdjStrRcv (BdjStr_Rcd, BdjSR_RcvNpp, BdjSR_Rcv, BdjSR_Nm) VALUES (6, 1, 28, 'Фонд'), "
        "(6, 2, 29, 'КЕКВ');"
        "INSERT INTO Bdj (Bdj_Rcd, BdjStr_Rcd, Bdj_Cntr, Bdj_DatStart, Bdj_DatEnd, Bdj_Nmr, Bdj_Stat) VALUES "
        "(710, 5, 0, '2024-04-01', '2024-06-30', '710', 1), (711, 6, 0, '2024-04-01', '2024-06-30', '711', 0);");
    const char* const kPlan = "0x6000191";
    const char* const kFact = "0x6000192";
    const char* const kBalance = "0x6000190";
    struct Case {
        const char* what;
        int32_t budget, structure, viewMode;
        const char* line;
        const char* column;
        const char* states;
        bool restructured = false;  // KEKV moved above the fund first (1401)
        bool filtered = false;      // fund 1 and 2210 chosen in the analytic filter first (389)
    };
    const Case cases[] = {
        {"a plan cell", 700, 5, 2, "1/1", kPlan, "+-+++++"},
        {"restructured", 700, 5, 2, "1/1", kPlan, "-------", true},
        {"read-only, restructured", 700, 5, 1, "1/1", kPlan, "-+-----", true},
        {"filtered", 700, 5, 2, "1/1", kPlan, "--+++++", false, true},
        {"filtered, a balance cell", 700, 5, 2, "1/1", kBalance, "--+++++", false, true},
        {"a balance cell", 700, 5, 2, "1/1", kBalance, "+-+++++"},
        {"a fact cell", 700, 5, 2, "1/1", kFact, "-++++++"},
        {"a group line", 700, 5, 2, "1", kPlan, "--+++++"},
        {"a group line's fact", 700, 5, 2, "1", kFact, "--+++++"},
        {"read-only", 700, 5, 1, "1/1", kPlan, "-+--++-"},
        {"status 1 on a plan cell", 710, 5, 2, "1/1", kPlan, "--++++-"},
        {"status 1 on a fact cell", 710, 5, 2, "1/1", kFact, "-+++++-"},
        {"structure type 1", 711, 6, 2, "1/1", kPlan, "--++++-"},
    };
    const char* const commands[] = {"edit-sum", "postings", "fact-data", "save", "edit-header", "edit-placements"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.restructured) Script().Press(1401).Select("rows", 2).Press(397).Press(kEventOk);
        if (c.filtered) {
            Script().Press(389);
            ChooseFilter();
        }
        Script().Line(c.line).Focus(c.column).Press(kEventMenuStates);
        for (size_t i = 0; i < std::size(commands); ++i)
            Script().Expect(commands[i], c.states[i] == '+' ? "enabled" : "disabled");
        Script().Expect("actualise", c.states[6] == '+' ? "shown" : "hidden").Close();
        EXPECT_EQ(Call<decl::test_quilmar_window::f_OpenFullBudget_>(c.budget, c.structure, c.viewMode, 0), 1);
        std::vector<std::string> failures;
        for (const auto& entry : Host().transcript().Entries())
            if (entry.text.starts_with("UI script: ")) failures.push_back(entry.text.substr(11));
        EXPECT_EQ(failures, std::vector<std::string>{});
        Host().windows().TakeScriptFailure();
        Host().transcript().Clear();
    }
}

// The actualisation asks first and tells its end; a window whose sums cannot be edited neither asks
// nor actualises, since whatever it queued would be saved by the closing question or a print.
TEST_F(BudgetWindowCommands, TheActualisationAsksAndTellsOnlyInAWindowThatMayEditSums) {
    Database().Execute(
        "INSERT INTO Bdj (Bdj_Rcd, BdjStr_Rcd, Bdj_Cntr, Bdj_DatStart, Bdj_DatEnd, Bdj_Nmr, Bdj_Stat) VALUES "
        "(710, 5, 0, '2024-04-01', '2024-06-30', '710', 1)");
    const std::vector<std::string> asked = {
        "Внимание | Выполнить актуализацию после изменения структуры аналитического справочника?",
        "Актуализация | Операция завершена успешно."};
    struct Case {
        const char* what;
        int32_t budget, viewMode;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {{"writable", 700, 2, asked}, {"read-only", 700, 1, {}}, {"status 1", 710, 2, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host().transcript().Clear();
        if (!c.boxes.empty()) Host().boxes().PushAnswer(decl::maltorn::kAnswerYes);
        char text[64] = {};
        Call<decl::test_quilmar_window::f_DriveFullBudget_>(c.budget, 5, c.viewMode, 0, "event 288", text,
                                                            uint32_t{sizeof text});
        EXPECT_EQ(BoxTexts(), c.boxes);
        EXPECT_EQ(Host().boxes().QueuedAnswers(), 0U);
    }
}

// Postings on account 945 (line 1 "Касса", card 30 over fund and KEKV) of item 1002, (1, 10): 4.00 in
// April, and a year before 1.00 on 30 April and 2.00 on 1 May. Loaded by 275, they fill the fact cell,
// the postings view of 10 and the export's facts and facts of the year before, each in its period.
TEST_F(BudgetWindowCommands, LoadedFactsReachTheCellThePostingsViewAndTheExport) {
    Database().Execute(
        "INSERT INTO BdjStrSchD (BdjStr_Rcd, BdjSS_Sch, BdjSPr_Npp) VALUES (5, 945, 1);"
        "INSERT INTO Pls (Pls_Rcd, Pls_Cd, Pls_CdAnl) VALUES (945, '2311', 30);"
        "INSERT INTO AnlCard (AnlCrd_Rcd, AnlCrd_NumLvl) VALUES (30, 2);"
        "INSERT INTO AnlCrdRcv (AnlCrdR_Crd, AnlCrdR_Nmr, AnlCrdR_Type) VALUES (30, 1, 28), (30, 2, 29);"
        "INSERT INTO XANL (XANL_RCD, XAnl_CdCrd, XAnl_Lvl, XANL_OWN, XAnl_RcdR) VALUES (1001, 30, 1, 0, 1), "
        "(1002, 30, 2, 1001, 10);"
        "INSERT INTO SrdPrw (bookmark, Srd_Stt, Srd_Dat, Prw_Dt, Prw_Kt, Prw_RcdCrdDt, Prw_RcdCrdKt, Prw_Val, "
        "Prw_ValCur, Prw_Sm) VALUES (41, 0, '2024-04-15', 945, 999, 1002, 1002, 0, 0, 4.0), "
        "(42, 0, '2023-04-30', 945, 999, 1002, 1002, 0, 0, 1.0), (43, 0, '2023-05-01', 945, 999, 1002, 1002, 0, 0, "
        "2.0)");
    Host().moduleState().reportCargo()[67] = 5;
    const char* const kFact = "0x6000192";
    Script().Press(275).Line("1/1").Focus(kFact).ExpectCell(kFact, "4.00").Press(10).Close();
    Script().Press(1949).Close();
    Run();
    const auto& entries = Host().transcript().Entries();
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const auto& entry) { return entry.text == "form FIN\\wBdjCPrwView opened"; }),
              1);
    const std::string path = Key() + "|1|Загальний фонд|1.Загальний фонд|2210|Предмети|2210.Предмети||";
    EXPECT_EQ(Exported(), (std::vector<std::string>{
                              path + "100000000|4000000|1000000|96000000|2024|2024-04-01|2024-04-30",
                              path + "0|0|2000000|0|2024|2024-05-01|2024-05-31",
                          }));
}

// Fund 2 beside fund 1 with 50.00 on (2, 10) in April; the user picks fund 1 and 2210 in the filter.
class BudgetWindowFilter : public BudgetWindowCommands {
protected:
    void SetUp() override {
        BudgetWindowCommands::SetUp();
        Database().Execute(
            "INSERT INTO TUVELO (Tuvelo_Rcd, Tuvelo_Cd, Tuvelo_Nm, Tuvelo_RcdPar) VALUES (2, '2', 'Спеціальний "
            "фонд', 0);"
            "INSERT INTO BdjParam (Bdj_Rcd, BdjCh_Rcd, BdjP_DateB, BdjP_DateE, BdjP_Sm, BdjK_Rcd) VALUES (700, " +
            std::to_string(static_cast<int32_t>(K(2, 10))) + ", '2024-04-01', '2024-04-30', 50000000, 0)");
    }
    static std::string Line(uint32_t key) { return std::to_string(static_cast<int32_t>(key)); }
    std::string Drive(const std::string& steps) {
        char text[2048] = {};
        Call<decl::test_quilmar_window::f_DriveFullBudget_>(700, 5, 2, 0, steps.c_str(), text, uint32_t{sizeof text});
        return text;
    }
};

// 389 hides fund 2's line and leaves fund 1's sums alone in the total; 391 shows fund 2 again with the
// total before. A cancelled filter changes nothing.
TEST_F(BudgetWindowFilter, TheFilterShowsTheChosenElementsSumsAndItsRemovalTheSumsBefore) {
    ChooseFilter();
    Script().Press(kEventEsc);
    const std::string view = "total plan 53782;line 2;hidden;line 1 1;hidden;cell plan 53782";
    const std::string unfiltered = "total 15000\nhidden 0\nhidden 0\n" + Line(K(1, 10)) + " 10000\n";
    const std::string filtered = "total 10000\nhidden 1\nhidden 0\n" + Line(K(1, 10)) + " 10000\n";
    EXPECT_EQ(Drive(view + ";event 389;" + view + ";event 391;" + view + ";event 389;" + view),
              unfiltered + filtered + unfiltered + unfiltered);
    EXPECT_FALSE(Host().windows().TakeScriptFailure()) << Host().transcript().Render();
}

// Placements and filter taken back in any order leave the view, its totals and lines as before.
TEST_F(BudgetWindowFilter, PlacementsAndFilterTakenBackLeaveTheSumsAsTheyWere) {
    const std::string view = "total plan 53782;line 1 1;cell plan 53782;line 2 1;cell plan 53782";
    const std::string before = "total 15000\n" + Line(K(1, 10)) + " 10000\n" + Line(K(2, 10)) + " 5000\n";
    const std::vector<int> sequences[] = {
        {1401, 389, 391, 1402}, {389, 1401, 1402, 391}, {389, 1401, 391, 1402},
        {1401, 389, 1402, 391}, {389, 389, 391, 391},
    };
    for (const std::vector<int>& sequence : sequences) {
        std::string steps;
        for (int event : sequence) {
            if (event == 1401) Script().Select("rows", 2).Press(397).Press(kEventOk);
            if (event == 389) ChooseFilter();
            steps += "event " + std::to_string(event) + ";";
        }
        SCOPED_TRACE(steps);
        EXPECT_EQ(Drive(view + ";" + steps + view), before + before);
        EXPECT_FALSE(Host().windows().TakeScriptFailure()) << Host().transcript().Render();
    }
}

// While the filter stands the sums shown are a filtered copy: editing and undoing are disabled and an
// undo sent anyway keeps the balance edit made before for the sums it was made on.
TEST_F(BudgetWindowFilter, TheFilterStopsEditingAndUndoingUntilItIsRemoved) {
    Script().Type("sum", "5.00").Press(kEventOk);
    ChooseFilter();
    EXPECT_EQ(Drive("line 1 1;edit balance;event 389;line 1 1;event 1910;state;event 391;line 1 1;cell balance;"
                    "event 1910;state;cell balance"),
              "read-only 0 pending 1 new 0 budget 700\n" + Line(K(1, 10)) +
                  " 500\nread-only 0 pending 0 new 0 budget 700\n" + Line(K(1, 10)) + " 0\n");
    EXPECT_FALSE(Host().windows().TakeScriptFailure()) << Host().transcript().Render();

    const char* const kPlan = "0x6000191";
    Script().Press(389);
    ChooseFilter();
    Script().Line("1/1").Focus(kPlan).Press(kEventMenuStates).Expect("edit-sum", "disabled").Expect("undo", "disabled");
    Script().Press(391).Line("1/1").Focus(kPlan).Press(kEventMenuStates).Expect("edit-sum", "enabled").Close();
    Run();
}

// The filter views of budget 700: the user (1) may see every fund and KEKV in the report's rows; view 1
// "V1" marks fund 1's path and (1, 2210), and is the user's view.
class BudgetWindowFilterViews : public BudgetWindowFilter {
protected:
    void SetUp() override {
        BudgetWindowFilter::SetUp();
        Database().Execute(
            "INSERT INTO UserOuDoc (UsrDoc_Rcd, UsrDoc_CdBpr, UsrOu_CdUsr) VALUES (1, 21, 1), (1, 23, 1)");
        SeedViews();
    }
    void SeedViews() {
        Database().Execute(
            "DELETE FROM BdjAccVd; DELETE FROM BdjAcc; DELETE FROM BdjNst;"
            "INSERT INTO BdjAccVd (Bdj_Rcd, BdjAcc_Rcd, BdjAcc_Nm) VALUES (700, 1, 'V1');"
            "INSERT INTO BdjAcc (BdjAcc_Rcd, BdjAcc_Usr, BdjAcc_BdjRcd, BdjAcc_CRCRcd) VALUES (0, 1, 700, " +
            Line(budget::CrcStep(0, 1)) + "), (0, 1, 700, " + Line(K(1, 10)) +
            ");"
            "INSERT INTO BdjNst (Bdj_Rcd, BdjNst_Usr, BdjNst_AccVd, BdjNst_FltCRC) VALUES (700, 1, 1, 0)");
    }
    std::vector<std::string> Views() {
        return QueryRows(Database(),
                         "SELECT v.BdjAcc_Rcd, v.BdjAcc_Nm, (SELECT count(*) FROM BdjAcc a WHERE a.BdjAcc_Usr = "
                         "v.BdjAcc_Rcd AND a.BdjAcc_BdjRcd = 700) FROM BdjAccVd v ORDER BY v.BdjAcc_Rcd",
                         3);
    }
    std::vector<std::string> StoredView() {
        return QueryRows(Database(), "SELECT BdjNst_AccVd FROM BdjNst WHERE Bdj_Rcd = 700 AND BdjNst_Usr = 1", 1);
    }
    // With the display filter on, whether (1, 2210) and (2, 2210) are among the window's marks.
    static constexpr char kMarked[] = "line 1 1;marked;line 2 1;marked";
};

// A save refused for want of a name keeps the view's marks: the window still shows (1, 2210) and hides
// (2, 2210), before and after the refused save.
TEST_F(BudgetWindowFilterViews, ARefusedSaveKeepsTheMarksTheWindowFiltersBy) {
    Script().Press(318).Type("name", "").Press(kEventOk).ExpectBox("Не заполнено наименование!").Close().Close();
    const std::string marked = "marked 1\nmarked 0\n";
    EXPECT_EQ(Drive(std::string("event 393;") + kMarked + ";event 6;" + kMarked), marked + marked);
    EXPECT_FALSE(Host().windows().TakeScriptFailure()) << Host().transcript().Render();
    EXPECT_EQ(Views(), (std::vector<std::string>{"1|V1|2"}));
}

// A new view is saved under a number of its own with its marks in one write; saving it again rewrites
// that row and its marks instead of adding a view.
TEST_F(BudgetWindowFilterViews, ANewViewGetsItsOwnNumberAndALaterSaveRewritesIt) {
    Script().Press(6).Press(338).Line("2").Press(1904).Type("name", "V2").Press(kEventOk);
    Script().Press(318).Type("name", "V3").Press(kEventOk).Close().Close();
    Run();
    const std::vector<std::string> views = Views();
    ASSERT_EQ(views.size(), 2U) << Host().transcript().Render();
    EXPECT_EQ(views[0], "1|V1|2");
    EXPECT_NE(views[1].substr(0, 2), "0|");
    EXPECT_EQ(views[1].substr(views[1].find('|')), "|V3|3") << "fund 2 and its two KEKV rows";
}

// Enter, and a row activated in the filter form's grid, save the view as OK does while the
// outline's cursor stands on a line.
TEST_F(BudgetWindowFilterViews, EnterAndAnActivatedRowSaveTheView) {
    struct Case {
        const char* what;
        std::function<void(host::UiScript&)> save;
    };
    const Case cases[] = {{"enter", [](host::UiScript& s) { s.Press(kEventEnter); }},
                          {"a row activated", [](host::UiScript& s) { s.Select("rows", 1); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SeedViews();
        Script().Press(6).Press(338).Line("2").Press(1904).Type("name", "V2");
        c.save(Script());
        Script().Close().Close();
        Run();
        EXPECT_FALSE(Host().windows().TakeScriptFailure()) << Host().transcript().Render();
        const std::vector<std::string> views = Views();
        ASSERT_EQ(views.size(), 2U) << Host().transcript().Render();
        EXPECT_EQ(views[1].substr(views[1].find('|')), "|V2|3") << "fund 2 and its two KEKV rows";
    }
}

// Deleting asks a yes/no question; on yes the view and its marks go, and the user's view moves on to
// the first view left, or is cleared when none is left.
TEST_F(BudgetWindowFilterViews, DeletingAsksAndMovesTheUsersViewOn) {
    struct Case {
        const char* what;
        int answer;
        const char* otherView;
        std::vector<std::string> views;
        std::vector<std::string> stored;
    };
    const Case cases[] = {
        {"no keeps it", kEventNo, "", {"1|V1|2"}, {"1"}},
        {"the last view", kEventOk, "", {}, {"0"}},
        {"another left",
         kEventOk,
         "INSERT INTO BdjAccVd (Bdj_Rcd, BdjAcc_Rcd, BdjAcc_Nm) VALUES (700, 5, 'V5')",
         {"5|V5|0"},
         {"5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SeedViews();
        if (*c.otherView != '\0') Database().Execute(c.otherView);
        Script().Press(6).Answer(c.answer).Press(322).Close().Close();
        Run();
        EXPECT_EQ(Views(), c.views);
        EXPECT_EQ(StoredView(), c.stored);
        const auto& entries = Host().transcript().Entries();
        EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const auto& entry) {
            return entry.text.find("Вы действительно хотите удалить шаблон фильтра-\"V1\"") != std::string::npos;
        })) << Host().transcript().Render();
    }
}

// A new view stores the rows the filter form leaves marked: a row's mark goes to its subtree and up to
// its ancestors, an ancestor losing it with its last marked child; 1905 marks every tree row and 1906
// none.
TEST_F(BudgetWindowFilterViews, ANewViewStoresTheRowsLeftMarked) {
    const uint32_t fund1 = budget::CrcStep(0, 1);
    const uint32_t fund2 = budget::CrcStep(0, 2);
    struct Case {
        const char* what;
        std::function<void(host::UiScript&)> marking;
        std::vector<uint32_t> marked;
    };
    const Case cases[] = {
        {"a fund", [](host::UiScript& s) { s.Line("1").Press(1904); }, {fund1, K(1, 10), K(1, 11)}},
        {"a fund, then one of its rows off",
         [](host::UiScript& s) { s.Line("1").Press(1904).Line("1/1").Press(1904); },
         {fund1, K(1, 11)}},
        {"a fund, then both its rows off",
         [](host::UiScript& s) { s.Line("1").Press(1904).Line("1/1").Press(1904).Line("1/2").Press(1904); },
         {}},
        {"one row of the second fund", [](host::UiScript& s) { s.Line("2/2").Press(1904); }, {fund2, K(2, 11)}},
        {"every row", [](host::UiScript& s) { s.Press(1905); }, {fund1, fund2, K(1, 10), K(1, 11), K(2, 10), K(2, 11)}},
        {"every row, then none", [](host::UiScript& s) { s.Press(1905).Press(1906); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SeedViews();
        Script().Press(6).Press(338);
        c.marking(Script());
        Script().Type("name", "N").Press(kEventOk).Close().Close();
        Run();
        std::vector<std::string> expected;
        for (const uint32_t key : c.marked) expected.push_back(Line(key));
        std::sort(expected.begin(), expected.end());
        std::vector<std::string> stored =
            QueryRows(Database(),
                      "SELECT a.BdjAcc_CRCRcd FROM BdjAcc a JOIN BdjAccVd v ON v.BdjAcc_Rcd = a.BdjAcc_Usr "
                      "WHERE v.BdjAcc_Nm = 'N' AND a.BdjAcc_BdjRcd = 700",
                      1);
        std::sort(stored.begin(), stored.end());
        EXPECT_EQ(stored, expected);
        EXPECT_EQ(QueryRows(Database(), "SELECT count(*) FROM BdjAccVd WHERE BdjAcc_Nm = 'N'", 1),
                  std::vector<std::string>{"1"});
    }
}

// The user's view stands out in the list; choosing another makes it the user's and the window's, which
// then filters by its marks.
TEST_F(BudgetWindowFilterViews, AChosenViewBecomesTheUsersAndTheWindowsFilter) {
    Database().Execute(
        "INSERT INTO BdjAccVd (Bdj_Rcd, BdjAcc_Rcd, BdjAcc_Nm) VALUES (700, 5, 'V5');"
        "INSERT INTO BdjAcc (BdjAcc_Rcd, BdjAcc_Usr, BdjAcc_BdjRcd, BdjAcc_CRCRcd) VALUES (0, 5, 700, " +
        Line(budget::CrcStep(0, 2)) + "), (0, 5, 700, " + Line(K(2, 10)) + ")");
    Script().ExpectStyle("views", 1, "64").ExpectStyle("views", 2, "0").Expect("delete", "enabled").Select("views", 2);
    EXPECT_EQ(Drive(std::string("event 393;") + kMarked + ";event 6;" + kMarked),
              "marked 1\nmarked 0\nmarked 0\nmarked 1\n");
    EXPECT_FALSE(Host().windows().TakeScriptFailure()) << Host().transcript().Render();
    EXPECT_EQ(StoredView(), std::vector<std::string>{"5"});
}

// A view saved in the list but not chosen does not stay the window's: cancelling the list gives the
// window the user's stored view and its marks back.
TEST_F(BudgetWindowFilterViews, CancellingTheListGivesTheStoredViewBack) {
    Script().Press(338).Line("2").Press(1904).Type("name", "N").Press(kEventOk).Press(kEventEsc).Close();
    const std::string stored = "marked 1\nmarked 0\n";
    EXPECT_EQ(Drive(std::string("event 393;") + kMarked + ";event 6;" + kMarked), stored + stored);
    EXPECT_FALSE(Host().windows().TakeScriptFailure()) << Host().transcript().Render();
    EXPECT_EQ(StoredView(), std::vector<std::string>{"1"});
}

// The filter form's outline walks the report base's tree rows by level: first, last, previous and next
// of a level, a level under the current row, whether a row has children, and a row's position kept in
// the node's key and found again; a failed move stays where it was.
TEST_F(BudgetWindowFilterViews, TheFilterFormsOutlineWalksTheTreeRowsByLevel) {
    char text[2048] = {};
    ASSERT_EQ(Call<decl::test_quilmar_report::f_FilterOutline_>(
                  700,
                  "1 1;20 1;2 1;20 1;4 1;20 1;1 2;20 2;2 2;20 2;3 2;20 2;12 2;12 1;102 1;20 1;5 1;3 1;20 1;1 2;5 2;"
                  "3 1;20 2",
                  text, uint32_t{sizeof text}),
              1);
    EXPECT_EQ(std::string(text),
              "1\n0 1.Загальний фонд\n"
              "1\n0 2.Спеціальний фонд\n"
              "1\n0 1.Загальний фонд\n"
              "1\n0 2210.Предмети\n"
              "1\n0 2240.Послуги\n"
              "0\n0 2240.Послуги\n"
              "4\n8\n1\n0 1.Загальний фонд\n"
              "0\n1\n0 2.Спеціальний фонд\n"
              "1\n1\n"
              "0\n0 2210.Предмети\n");
}

// The history of a plan cell lists the adjustments its plan rows of the period's start name, by date and
// then record; a fund's line, a fact cell and May's adjustment give nothing.
TEST_F(BudgetWindowCommands, TheHistoryListsTheCellsAdjustmentsByDateAndRecord) {
    const std::string line = std::to_string(static_cast<int32_t>(K(1, 10)));
    Database().Execute(
        "INSERT INTO BdjK (BdjK_Rcd, BdjK_OpDat, BdjK_Nmr) VALUES (7, '2024-04-10', 'K7'), (9, '2024-04-12', 'K9'), "
        "(8, '2024-04-12', 'K8'), (10, '2024-05-02', 'K10');"
        "UPDATE BdjParam SET BdjK_Rcd = 7;"
        "INSERT INTO BdjParam (Bdj_Rcd, BdjCh_Rcd, BdjP_DateB, BdjP_DateE, BdjP_Sm, BdjK_Rcd) VALUES (700, " +
        line + ", '2024-04-01', '2024-04-30', 0, 9), (700, " + line + ", '2024-04-01', '2024-04-30', 0, 8), (700, " +
        line + ", '2024-05-01', '2024-05-31', 0, 10)");
    struct Case {
        const char* what;
        const char* line;
        const char* column;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"April's plan",
         "1/1",
         "0x6000191",
         {"list row 1: BdjK_Nmr=K7 BdjK_Add=", "list row 2: BdjK_Nmr=K8 BdjK_Add=",
          "list row 3: BdjK_Nmr=K9 BdjK_Add="}},
        {"a fund's line", "1", "0x6000191", {}},
        {"a fact cell", "1/1", "0x6000192", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host().transcript().Clear();
        Script().Line(c.line).Focus(c.column).Press(369);
        if (!c.rows.empty()) Script().Close();
        Script().Close();
        Run();
        std::vector<std::string> listed;
        for (const auto& entry : Host().transcript().Entries())
            if (entry.text.starts_with("list row ")) listed.push_back(entry.text);
        EXPECT_EQ(listed, c.rows);
    }
}

}  // namespace
}  // namespace velta::test
