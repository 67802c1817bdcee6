// The estimate-detail window run headless: cells edited in its grid, refused or taken with their
// month totals, and the marked rows saved when the window closes.
#include "core/linker.h"
#include "detail_window_fixture.h"
#include "norgai/distribution_editor.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/peldor.h"

namespace velta::test {
namespace {

// Lines 11 (KEKV 81, 5.00 in January) and 12 (82) of the estimate.
class EstimateDetailWindowTest : public DetailWindowTest {
protected:
    void SetUp() override {
        DetailWindowTest::SetUp();
        Database().Execute(
            "INSERT INTO KshDet (KshDet_Rcd, KshDet_KshRcd, KshDet_KRK, KshDet_KEKVRcd, KshDet_KPKVRcd, KshDet_OrgRcd,"
            " KshDet_KDBRcd, KshDet_Sum1, KshDet_SumY, KshDet_SumI) VALUES (11, 1, 63, 81, 7, 17, 0, 5, 5, 5),"
            " (12, 1, 63, 82, 7, 17, 0, 0, 0, 0)");
    }
    std::vector<std::string> Lines() {
        return Rows("SELECT KshDet_Rcd, KshDet_Sum1, KshDet_Sum3, KshDet_SumY, KshDet_SumI FROM KshDet ORDER BY 1", 5);
    }
    std::vector<std::string> GridRows() {
        return Rows("SELECT KshTmpD_KEKVRcd, KshTmpD_ParRcd FROM KshTmpD ORDER BY KshTmpD_Rcd", 2);
    }
    // The window run with the script; false after a script failure, which the transcript names.
    bool RunWindow() {
        EXPECT_EQ(Call<routines::f_RunEstimateDetail_>(), kEventCancel);
        return !Host().windows().TakeScriptFailure();
    }
    std::vector<std::string> Calls(const std::string& prefix) {
        std::vector<std::string> found;
        for (const std::string& call : Host().transcript().Texts(host::Transcript::Kind::Call))
            if (call.starts_with(prefix)) found.push_back(call);
        return found;
    }
    std::vector<std::string> Notes(const std::string& prefix) {
        std::vector<std::string> found;
        for (const std::string& note : Host().transcript().Texts(host::Transcript::Kind::Note))
            if (note.starts_with(prefix)) found.push_back(note);
        return found;
    }
    // A total cell of the window as the form shows it: its scale and its value.
    std::string TotalCell(const char* name) {
        const auto* cell = static_cast<const MeroFD*>(Host().platform().dictionaries().Find(name));
        if (cell == nullptr) return "missing";
        return std::to_string(cell->type) + "/" + std::to_string(cell->decimals) + ": " +
               std::to_string(*static_cast<const int64_t*>(cell->storage));
    }
};

// With annual estimates kept the annual sum stays as it was, so the save stops at the monthly check
// until the user enters the year as well.
TEST_F(EstimateDetailWindowTest, AMonthEnteredMovesTheAnnualSumOnlyWithoutAnnualEstimates) {
    struct Case {
        int detailSetting;
        std::vector<std::string> boxes;
    } const cases[] = {
        {0, {kSaveQuestion}},
        {1, {kSaveQuestion, "Внимание | Cумма месячного плана не равна сумме годовой сметы.", kSaveQuestion}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detailSetting);
        SetFirmSetting("sUnoOp_DatSmR", c.detailSetting);
        Database().Execute("UPDATE KshDet SET KshDet_Sum3 = 0, KshDet_SumY = KshDet_Sum1, KshDet_SumI = KshDet_Sum1");
        const size_t shown = BoxTexts().size();
        Script().Edit("rows", 1, "KshTmpD_Sum3", "12.50").Answer(decl::maltorn::kAnswerYes).Press(kEventCloseRequest);
        if (c.detailSetting == 1)
            Script()
                .Edit("rows", 1, "KshTmpD_SumY", "17.50")
                .Answer(decl::maltorn::kAnswerYes)
                .Press(kEventCloseRequest);
        EXPECT_EQ(Call<routines::f_RunEstimateDetail_>(), kEventCancel);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(BoxTextsSince(shown), c.boxes);
        EXPECT_EQ(Lines(), (std::vector<std::string>{"11|5.00|12.50|17.50|17.50", "12|0.00|0.00|0.00|0.00"}));
        EXPECT_TRUE(GridRows().empty());
    }
}

// A typed cell is taken in the currency's cents before the annual sum follows it and the line is stored.
TEST_F(EstimateDetailWindowTest, ATypedCellIsRoundedToTheCurrencysCents) {
    SetFirmSetting("sUnoOp_DatSmR", 0);
    Script()
        .Edit("rows", 1, "KshTmpD_Sum3", "12.123456789")
        .Answer(decl::maltorn::kAnswerYes)
        .Press(kEventCloseRequest);
    EXPECT_EQ(Call<routines::f_RunEstimateDetail_>(), kEventCancel);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_EQ(Rows("SELECT printf('%.6f|%.6f', KshDet_Sum3, KshDet_SumY) FROM KshDet WHERE KshDet_Rcd = 11", 1),
              std::vector<std::string>{"12.120000|17.120000"});
}

// A sum that a change certificate changes is refused in the grid and keeps its value; the next month
// is entered, and a no to the save question writes nothing.
TEST_F(EstimateDetailWindowTest, AChangedSumIsRefusedInTheGrid) {
    Database().Execute(
        "INSERT INTO KshChngDet (ChngDet_Rcd, ChngDet_KshRcd, ChngDet_ChngRcd, ChngDet_KEKVRcd, ChngDet_KPKVRcd,"
        " ChngDet_OrgRcd, ChngDet_KDBRcd, ChngDet_Sum3) VALUES (40, 1, 5, 81, 7, 17, 0, 2)");
    const size_t shown = BoxTexts().size();
    Script().Edit("rows", 1, "KshTmpD_Sum3", "12.50").Edit("rows", 1, "KshTmpD_Sum4", "1.00");
    Script().Answer(decl::maltorn::kAnswerNo).Press(kEventCloseRequest);
    EXPECT_EQ(Call<routines::f_RunEstimateDetail_>(), kEventCancel);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_EQ(BoxTextsSince(shown),
              (std::vector<std::string>{"Внимание | Нельзя изменить эту сумму. Существует изменение по ней.",
                                        kSaveQuestion}));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"11|5.00|0.00|5.00|5.00", "12|0.00|0.00|0.00|0.00"}));
    const auto notes = Host().transcript().Texts(host::Transcript::Kind::Note);
    EXPECT_NE(std::find(notes.begin(), notes.end(), "form KSH\\wKshDet: edit of KshTmpD_Sum3 refused"), notes.end());
}

// In the views with changes the cell's analytic cards show what the change lines of the same keys
// distributed in that column; the initial estimate shows its own only.
TEST_F(EstimateDetailWindowTest, TheViewsWithChangesShowTheChangesAnalytics) {
    Database().Execute(
        "INSERT INTO KshChanges (KshChng_Rcd, KshChng_KshRcd, KshChng_CdDoc) VALUES (5, 1, 336);"
        "INSERT INTO KshChngDet (ChngDet_Rcd, ChngDet_KshRcd, ChngDet_ChngRcd, ChngDet_KEKVRcd, ChngDet_KPKVRcd,"
        " ChngDet_OrgRcd, ChngDet_KDBRcd) VALUES (40, 1, 5, 81, 7, 17, 0);"
        "INSERT INTO ChngCel (ChngCel_Rcd, ChngCel_DetRcd, ChngCel_Col) VALUES (70, 40, 3), (71, 40, 4);"
        "INSERT INTO FinAnl (FinAnl_CdDoc, FinAnl_DocRcd, FinAnl_RcdAnl, FinAnl_Sm) VALUES (336, 70, 9, 12.5),"
        " (336, 71, 8, 1)");
    State().header->anlKrt = 4;
    using Shown = std::vector<std::pair<int64_t, double>>;
    struct Case {
        uint8_t view;
        Shown shown;
    } const cases[] = {{0, {}}, {1, {{9, 12.5}}}, {2, {{9, 12.5}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.view));
        State().values->last = c.view;
        host::QueueDistributionEdit(0, {});
        Script().Edit("rows", 1, "KshTmpD_Sum3", "1.00").Answer(decl::maltorn::kAnswerYes).Press(286);
        Script().Press(kEventCloseRequest);
        EXPECT_EQ(Call<routines::f_RunEstimateDetail_>(), kEventCancel);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(host::LastShownDistribution(), c.shown);
    }
}

// The parent KEKV's row holds its children's sums, so it alone counts; a stored filter of the user
// leaves only its KEKV's rows, children alone, and those count. The filter is kept at closing.
TEST_F(EstimateDetailWindowTest, TheTotalCellsShowTheColumnTotalsOfTheFilteredRows) {
    struct Case {
        int kekv;
        const char* january;
        const char* march;
    } const cases[] = {{0, "89/2: 500", "89/2: 1250"}, {81, "89/2: 500", "89/2: 1250"}, {82, "89/2: 0", "89/2: 0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kekv);
        Database().Execute(
            "DELETE FROM KshDetStt; INSERT INTO KshDetStt (DetStt_CdUsr, DetStt_TypDc, DetStt_DocRcd, DetStt_KEKVRcd,"
            " DetStt_KPKVRcd, DetStt_OrgRcd, DetStt_KDBRcd, DetStt_QueryID, DetStt_IsUser) VALUES (" +
            std::to_string(Host().systemInfo().user) + ", 1, 1, " + std::to_string(c.kekv) + ", 0, 0, 0, 0, 0)");
        const int row = c.kekv == 82 ? 1 : (c.kekv == 81 ? 1 : 2);
        Script().Edit("rows", row, "KshTmpD_Sum3", c.kekv == 82 ? "0.00" : "12.50");
        Script().Answer(decl::maltorn::kAnswerNo).Press(kEventCloseRequest);
        EXPECT_TRUE(RunWindow());
        EXPECT_EQ(TotalCell("sKshDetSum1"), c.january);
        EXPECT_EQ(TotalCell("sKshDetSum3"), c.march);
        EXPECT_EQ(Rows("SELECT DetStt_TypDc, DetStt_DocRcd, DetStt_KEKVRcd FROM KshDetStt ORDER BY 1, 2", 3),
                  (std::vector<std::string>{"1|0|0", "1|1|" + std::to_string(c.kekv), "4|0|0"}));
    }
}

// The filter combos follow the estimate's codes: without KEKV its filter is off, and the KDB filter
// shows only for an estimate by funds or by KDB.
TEST_F(EstimateDetailWindowTest, TheFiltersFollowTheCodesOfTheEstimate) {
    struct Case {
        int8_t noKekv;
        int8_t fund;
        int8_t kdb;
        const char* kekvState;
        const char* kdbState;
    } const cases[] = {
        {0, 0, 0, "enabled", "hidden"},
        {1, 1, 0, "disabled", "shown"},
        {0, 0, 1, "enabled", "shown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.noKekv) + std::to_string(c.fund) + std::to_string(c.kdb));
        State().header->noKekv = c.noKekv;
        State().header->fond = c.fund;
        State().header->kdb = c.kdb;
        Script().Expect("kekv", c.kekvState).Expect("kdb", c.kdbState).Press(kEventCloseRequest);
        EXPECT_TRUE(RunWindow());
    }
}

// What other network levels entered for the site's organisations heads each sum column; the view's
// caption and the posting states of the rows are set up at opening.
TEST_F(EstimateDetailWindowTest, TheColumnCaptionsCarryTheSumsOfOtherLevels) {
    Database().Execute(
        "INSERT INTO KshDet (KshDet_Rcd, KshDet_KshRcd, KshDet_KRK, KshDet_KEKVRcd, KshDet_KPKVRcd, KshDet_OrgRcd,"
        " KshDet_KDBRcd, KshDet_Sum3, KshDet_SumY) VALUES (13, 1, 64, 81, 7, 17, 0, 150, 150)");
    Script().Press(kEventCloseRequest);
    EXPECT_TRUE(RunWindow());
    const std::vector<std::string> captions = Calls("window.ColumnCaption(0x9000001, ");
    ASSERT_EQ(captions.size(), 13u);
    EXPECT_EQ(captions[0], "window.ColumnCaption(0x9000001, 1, \"январь|0.00\")");
    EXPECT_EQ(captions[2], "window.ColumnCaption(0x9000001, 3, \"март|150.00\")");
    EXPECT_EQ(captions[12], "window.ColumnCaption(0x9000001, 13, \"За год|150.00\")");
    EXPECT_EQ(Calls("window.SetCaption("), std::vector<std::string>{"window.SetCaption(\"Первоначальная смета\")"});
    EXPECT_EQ(Calls("PELDOR.f_EntryBuildXMLSrdStt_("),
              std::vector<std::string>{
                  "PELDOR.f_EntryBuildXMLSrdStt_(\"XKshDocSrdStt.xml\", \"Tervane\", \"338\", \"Tervane_Rcd\", 0)"});
}

// The view combo offers what the site may see; a pick switches the view, which the user keeps.
TEST_F(EstimateDetailWindowTest, TheViewComboSwitchesTheViewsTheSiteMaySee) {
    struct Case {
        const char* name;
        uint32_t multiSite;
        int ownerNetCode;
        bool central;
        uint8_t view;
        const char* picked;
        bool offered;
        const char* caption;
        const char* panel;
    } const cases[] = {
        {"single site", 0, 63, false, 0, "Смета с изменениями", true, "Смета с изменениями", "shown"},
        {"single site without the manager's", 0, 63, false, 0, "Смета от распорядителя средств", false, nullptr, ""},
        {"own estimate of a site", 1, 63, false, 0, "Смета от распорядителя средств", true,
         "Смета от распорядителя средств", "hidden"},
        {"central management of another site", 1, 64, true, 2, "Смета с изменениями", false, nullptr, ""},
    };
    Database().Execute("INSERT INTO CrtFrm1 (CrtFrm_Rcd) VALUES (1)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host().systemInfo().multiSite = c.multiSite;
        State().header->krk = c.ownerNetCode;
        State().values->last = c.view;
        SetFirmSetting("Central_Manag", c.central ? 1 : 0);
        Database().Execute(
            "DELETE FROM CrtParm WHERE CrtParm_Id = 'sMenyKshAlt'; DELETE FROM SteParm;"
            " INSERT INTO SteParm (SteParm_Id, SteParm_Val, Dalpin_Rcd) VALUES ('Central_Manag', '" +
            std::to_string(c.central ? 1 : 0) + "', " + std::to_string(Host().systemInfo().site) + ")");
        const size_t captions = Calls("window.SetCaption(").size();
        Script().Pick("view", c.picked);
        if (c.offered) Script().Expect("changes-panel", c.panel);
        Script().Press(kEventCloseRequest);
        EXPECT_EQ(RunWindow(), c.offered);
        if (!c.offered) {
            EXPECT_EQ(Notes("UI script: combo view").back(),
                      std::string("UI script: combo view has no item ") + c.picked);
            continue;
        }
        EXPECT_EQ(Calls("window.SetCaption(").back(), std::string("window.SetCaption(\"") + c.caption + "\")");
        EXPECT_GT(Calls("window.SetCaption(").size(), captions + 1);
        EXPECT_EQ(Rows("SELECT CrtParm_Val FROM CrtParm WHERE CrtParm_Id = 'sMenyKshAlt' UNION ALL SELECT SteParm_Val"
                       " FROM SteParm WHERE SteParm_Id = 'sMenyKshAlt'",
                       1),
                  std::vector<std::string>{std::to_string(State().values->last)});
    }
}

int PostedLine(int16_t code, int32_t document, int, int, int32_t line) {
    return code == 338 && document == 1 && line == 11 ? 1 : 0;
}

// The menu items follow the view, central management, the estimate's state and the current row.
TEST_F(EstimateDetailWindowTest, TheMenuFollowsTheViewTheEstimateAndTheRow) {
    Host().linker().HostModule("PELDOR").Replace<decl::peldor::f_Entry_GetDocSttEx_>(PostedLine);
    struct Case {
        const char* name;
        uint8_t view;
        bool central;
        bool multiSite;
        bool subordinates;
        int8_t approved;
        int16_t cards;
        std::vector<std::pair<std::string, std::string>> expected;
    } const cases[] = {
        {"initial view, single site",
         0,
         false,
         false,
         true,
         0,
         0,
         {{"initial-view", "checked"},
          {"view-with-changes", "unchecked"},
          {"view-with-changes", "enabled"},
          {"view-from-manager", "disabled"},
          {"take-over-levels", "disabled"},
          {"post-row", "disabled"},
          {"post-rows", "disabled"},
          {"analytic-cards", "hidden"},
          {"save", "shown"},
          {"show-closed", "hidden"}}},
        {"approved estimate with changes, under central management",
         1,
         true,
         true,
         false,
         1,
         4,
         {{"view-with-changes", "checked"},
          {"view-from-manager", "disabled"},
          {"take-over-levels", "enabled"},
          {"post-row", "enabled"},
          {"post-rows", "enabled"},
          {"recall-rows", "enabled"},
          {"analytic-cards", "enabled"}}},
        {"the manager's view",
         2,
         false,
         true,
         false,
         1,
         0,
         {{"view-from-manager", "checked"},
          {"view-from-manager", "enabled"},
          {"post-row", "disabled"},
          {"post-rows", "disabled"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        State().values->last = c.view;
        State().header->stt = c.approved;
        State().header->anlKrt = c.cards;
        Host().systemInfo().multiSite = c.multiSite ? 1 : 0;
        SetFirmSetting("Central_Manag", c.central ? 1 : 0);
        Database().Execute(
            "DELETE FROM SteParm; INSERT INTO SteParm (SteParm_Id, SteParm_Val, Dalpin_Rcd) VALUES"
            " ('Central_Manag', '" +
            std::to_string(c.central ? 1 : 0) + "', " + std::to_string(Host().systemInfo().site) + ")");
        Database().Execute(std::string("UPDATE KshOrg SET KshOrg_KRK = ") + (c.subordinates ? "63" : "64"));
        Script().Select("rows", 1).Press(kEventMenuStates);
        for (const auto& [item, state] : c.expected) Script().Expect(item, state);
        Script().Press(kEventCloseRequest);
        EXPECT_TRUE(RunWindow()) << Notes("UI script:").back();
    }
}

// A posted line is drawn in the posted style, any other plainly; the check box is the user's.
TEST_F(EstimateDetailWindowTest, PostedLinesHaveTheirStyleAndTheCheckBoxIsKept) {
    Host().linker().HostModule("PELDOR").Replace<decl::peldor::f_Entry_GetDocSttEx_>(PostedLine);
    Script().Select("rows", 1).Press(kEventRowStyle).Select("rows", 2).Press(kEventRowStyle);
    Script().Check("CheckBoxKshDet", true).Press(kEventCloseRequest);
    EXPECT_TRUE(RunWindow());
    EXPECT_EQ(Calls("KAVUNE.s_SetRecordStyle_("),
              (std::vector<std::string>{"KAVUNE.s_SetRecordStyle_(0, 150994945, 516)",
                                        "KAVUNE.s_SetRecordStyle_(0, 150994945, 0)"}));
    EXPECT_EQ(Rows("SELECT CrtParm_Val FROM CrtParm WHERE CrtParm_Id = 'CheckBoxKshDet'", 1),
              std::vector<std::string>{"1"});
}

// The save command writes and refreshes the window only after a yes and a save that passed; a failed
// save keeps the rows marked for the close question.
TEST_F(EstimateDetailWindowTest, TheSaveCommandRefreshesTheWindowAfterASave) {
    constexpr const char* kMonthsDiffer = "Внимание | Cумма месячного плана не равна сумме годовой сметы.";
    struct Case {
        const char* name;
        bool edit;
        int detailSetting;
        int answer;
        std::vector<std::string> boxes;
        const char* march;
        size_t refreshes;
    } const cases[] = {
        {"nothing entered", false, 0, decl::maltorn::kAnswerYes, {}, "0.00", 0},
        {"saved", true, 0, decl::maltorn::kAnswerYes, {kSaveQuestion}, "12.50", 1},
        {"declined", true, 0, decl::maltorn::kAnswerNo, {kSaveQuestion, kSaveQuestion}, "0.00", 0},
        {"failed", true, 1, decl::maltorn::kAnswerYes, {kSaveQuestion, kMonthsDiffer, kSaveQuestion}, "0.00", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetFirmSetting("sUnoOp_DatSmR", c.detailSetting);
        Database().Execute("UPDATE KshDet SET KshDet_Sum3 = 0, KshDet_SumY = KshDet_Sum1, KshDet_SumI = KshDet_Sum1");
        const size_t shown = BoxTexts().size();
        const size_t refreshes = Calls("window.SendCommand(351)").size();
        if (c.edit) Script().Edit("rows", 1, "KshTmpD_Sum3", "12.50").Answer(c.answer);
        Script().Press(316);
        if (c.answer == decl::maltorn::kAnswerNo || c.detailSetting == 1) Script().Answer(decl::maltorn::kAnswerNo);
        Script().Press(kEventCloseRequest);
        EXPECT_TRUE(RunWindow());
        EXPECT_EQ(BoxTextsSince(shown), c.boxes);
        EXPECT_EQ(Rows("SELECT KshDet_Sum3 FROM KshDet WHERE KshDet_Rcd = 11", 1), std::vector<std::string>{c.march});
        EXPECT_EQ(Calls("window.SendCommand(351)").size(), refreshes + c.refreshes);
    }
}

// A field of the form coming into focus refreshes the changes grid in the view with changes only,
// which fills it at opening too; every other view keeps the changes panel hidden.
TEST_F(EstimateDetailWindowTest, TheChangesGridFollowsTheFormInTheViewWithChanges) {
    struct Case {
        uint8_t view;
        const char* panel;
        size_t refreshes;
    } const cases[] = {{0, "hidden", 0}, {1, "shown", 2}, {2, "hidden", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.view));
        State().values->last = c.view;
        const size_t sent = Calls("window.SendCommand(5510)").size();
        const size_t refreshes = Calls("KAVUNE.s_DSRX_Refresh_(").size();
        Script().Press(60105).Expect("changes-panel", c.panel).Press(kEventCloseRequest);
        EXPECT_TRUE(RunWindow());
        EXPECT_EQ(Calls("window.SendCommand(5510)").size(), sent + 1);
        EXPECT_EQ(Calls("KAVUNE.s_DSRX_Refresh_(").size(), refreshes + c.refreshes);
    }
}

// In the view with changes grid 2 lists the change lines under the keys of grid 1's current row, none
// before a row is current, its sums at 2 decimals; an annual estimate hides the months and their
// total at each fill.
TEST_F(EstimateDetailWindowTest, TheChangesGridListsTheChangesOfTheCurrentRow) {
    Database().Execute(
        "INSERT INTO KshChanges (KshChng_Rcd, KshChng_KshRcd, KshChng_Portion, KshChng_Dt) VALUES"
        " (5, 1, '3', '2026-02-01'), (6, 1, '4', '2026-03-01');"
        "INSERT INTO KshChngDet (ChngDet_Rcd, ChngDet_ChngRcd, ChngDet_KshRcd, ChngDet_KEKVRcd, ChngDet_KPKVRcd,"
        " ChngDet_OrgRcd, ChngDet_KDBRcd, ChngDet_Sum1, ChngDet_Sum2, ChngDet_SumI, ChngDet_SumY) VALUES"
        " (21, 5, 1, 81, 7, 17, 0, 2.5, 0, 2.5, 2.5), (22, 6, 1, 82, 7, 17, 0, 0, 1.125, 1.125, 1.125),"
        " (23, 5, 1, 82, 7, 17, 0, 0, -0.5, -0.5, -0.5)");
    struct Case {
        int8_t detail;
        size_t hidden;
    } const cases[] = {{0, 0}, {1, 26}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.detail));
        State().values->last = 1;
        State().header->detail = c.detail;
        Host().transcript().Clear();
        Script().Select("rows", 2).Press(60105).Press(kEventCloseRequest);
        EXPECT_TRUE(RunWindow());
        EXPECT_EQ(Notes("list row "),
                  (std::vector<std::string>{"list row 1: KshChng_Portion=3", "list row 2: KshChng_Portion=4"}));
        EXPECT_EQ(Calls("KAVUNE.s_DSRX_ShowColumn_(").size(), c.hidden);
        EXPECT_EQ(TotalCell("KshDetSum2").substr(0, 5), "89/2:");
    }
}

// The additional-KEKV filter keeps the rows of the plans of use under the KEKV it shows, at first the
// plan's own; allotments are not filtered.
TEST_F(EstimateDetailWindowTest, TheAdditionalKekvFilterNarrowsTheRows) {
    struct Case {
        int8_t view;
        int32_t filtered;  // the additional KEKV the window's plan shows
        const char* january;
    } const cases[] = {{1, 600, "89/2: 500"}, {1, 601, "89/2: 0"}, {0, 601, "89/2: 500"}};
    Database().Execute("UPDATE Tervane SET Tervane_View = 1, Tervane_KEKVDop = 600");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.view) + " " + std::to_string(c.filtered));
        State().header->view = c.view;
        State().header->kekvDop = c.filtered;
        Script().Press(kEventCloseRequest);
        EXPECT_TRUE(RunWindow());
        EXPECT_EQ(TotalCell("sKshDetSum1"), c.january);
    }
}

}  // namespace
}  // namespace velta::test
