// The estimate-detail window run headless: cells edited in its grid, refused or taken with their
// month totals, and the marked rows saved when the window closes.
#include "tervane_fixture.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/forms.h"
#include "windows/window_system.h"

namespace velta::test {
namespace {

constexpr int kCloseRequest = 60445;
constexpr const char* kSaveQuestion = "Внимание! | Сохранить внесенные изменения?";

// Estimate 1 of network code 63 with lines 11 (KEKV 81, 5.00 in January) and 12 (82); KEKV 80 has
// both as children.
class EstimateDetailWindowTest : public TervaneTest {
protected:
    void SetUp() override {
        Start();
        State().values->myNetCd = 63;
        Database().Execute(
            "CREATE TABLE IF NOT EXISTS KshOrg (bookmark INTEGER PRIMARY KEY, KshOrg_Rcd INTEGER, KshOrg_GrpRcd "
            "INTEGER, KshOrg_KRK INTEGER);"
            "INSERT INTO KshOrg (KshOrg_Rcd, KshOrg_GrpRcd, KshOrg_KRK) VALUES (17, 0, 63);"
            "INSERT INTO payek (PayEK_Rcd, PayEK_RcdPar, payek_cd) VALUES (80, 0, '2210'), (81, 80, '2211'),"
            " (82, 80, '2212');"
            "INSERT INTO Tervane (Tervane_Rcd, Tervane_Detail, Tervane_KRK) VALUES (1, 0, 63);"
            "INSERT INTO KshDet (KshDet_Rcd, KshDet_KshRcd, KshDet_KRK, KshDet_KEKVRcd, KshDet_KPKVRcd, KshDet_OrgRcd,"
            " KshDet_KDBRcd, KshDet_Sum1, KshDet_SumY, KshDet_SumI) VALUES (11, 1, 63, 81, 7, 17, 0, 5, 5, 5),"
            " (12, 1, 63, 82, 7, 17, 0, 0, 0, 0)");
        State().header->rcd = 1;
        State().header->krk = 63;
    }
    host::UiScript& Script() { return Host().windows().script(); }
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

}  // namespace
}  // namespace velta::test
