// The estimate-detail window run headless: cells edited in its grid, refused or taken with their
// month totals, and the marked rows saved when the window closes.
#include "detail_window_fixture.h"
#include "norgai/distribution_editor.h"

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
        Script().Edit("rows", 1, "KshTmpD_Sum3", "12.50").Answer(decl::maltorn::kAnswerYes).Press(kCloseRequest);
        if (c.detailSetting == 1)
            Script().Edit("rows", 1, "KshTmpD_SumY", "17.50").Answer(decl::maltorn::kAnswerYes).Press(kCloseRequest);
        EXPECT_EQ(Call<routines::f_RunEstimateDetail_>(), kEventCancel);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(BoxTextsSince(shown), c.boxes);
        EXPECT_EQ(Lines(), (std::vector<std::string>{"11|5.00|12.50|17.50|17.50", "12|0.00|0.00|0.00|0.00"}));
        EXPECT_TRUE(GridRows().empty());
    }
}

// A sum that a change certificate changes is refused in the grid and keeps its value; the next month
// is entered, and a no to the save question writes nothing.
TEST_F(EstimateDetailWindowTest, AChangedSumIsRefusedInTheGrid) {
    Database().Execute(
        "INSERT INTO KshChngDet (ChngDet_Rcd, ChngDet_KshRcd, ChngDet_ChngRcd, ChngDet_KEKVRcd, ChngDet_KPKVRcd,"
        " ChngDet_OrgRcd, ChngDet_KDBRcd, ChngDet_Sum3) VALUES (40, 1, 5, 81, 7, 17, 0, 2)");
    const size_t shown = BoxTexts().size();
    Script().Edit("rows", 1, "KshTmpD_Sum3", "12.50").Edit("rows", 1, "KshTmpD_Sum4", "1.00");
    Script().Answer(decl::maltorn::kAnswerNo).Press(kCloseRequest);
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
        "CREATE TABLE FinAnl (bookmark INTEGER PRIMARY KEY, FinAnl_CdDoc INTEGER, FinAnl_DocRcd INTEGER,"
        " FinAnl_FlowRcd INTEGER, FinAnl_RcdAnl INTEGER, FinAnl_Sm REAL);"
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
        Script().Press(kCloseRequest);
        EXPECT_EQ(Call<routines::f_RunEstimateDetail_>(), kEventCancel);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(host::LastShownDistribution(), c.shown);
    }
}

}  // namespace
}  // namespace velta::test
