// The estimate-detail window's checks: a sum that a certificate changes refused at its edit; at the
// save, the superior estimate's check by the limit setting and the site's level, the annual
// estimate's sums offered by their setting, and a failed save that keeps the window open.
#include "core/linker.h"
#include "detail_window_fixture.h"
#include "organisation_network/exports.h"

namespace velta::test {
namespace {

uint8_t g_level = 1;
uint8_t SiteLevel(int32_t) { return g_level; }

const std::string kAboveSuperior = "Внимание | Введенная сумма за март превышает сумму общей сметы.";
const std::string kUnequalMonths = "Внимание | Cумма месячного плана не равна сумме годовой сметы.";
const std::string kTransferQuestion = "Внимание! Вопрос: | Перенести суммы из годовой сметы?";

// The monthly estimate 1 of 2026 by short KEKV has line 11 of KEKV 40 (January 5.00, year 5.00);
// the annual estimate 2 of the same kind has 12.50 a year on it, and level 70 changed the estimate
// by 10.00 in March for the site's organisation 17 under another KPKV.
class EstimateDetailChecksTest : public DetailWindowTest {
protected:
    void SetUp() override {
        DetailWindowTest::SetUp();
        g_level = 1;
        Host().linker().HostModule("Molvex").Replace<decl::molvex::KshGetLevByNetCd_>(SiteLevel);
        State().values->year = 2026;
        estimates::TervaneRecord& h = *State().header;
        h.year = 2026;
        h.bjt = 1;
        h.glPlan = 1;
        h.sKekv = 1;
        Database().Execute(
            "INSERT INTO payek (PayEK_Rcd, PayEK_RcdSCRK, payek_cd, PayEK_TypPar) VALUES (40, 0, '2240', 2);"
            "UPDATE Tervane SET Tervane_Year = 2026, Tervane_Bjt = 1, Tervane_GlPlan = 1, Tervane_SKEKV = 1;"
            "INSERT INTO Tervane (Tervane_Rcd, Tervane_Year, Tervane_Detail, Tervane_View, Tervane_Fond, Tervane_Bjt,"
            " Tervane_GlPlan, Tervane_OrPlan, Tervane_SKEKV, Tervane_KRK) VALUES (2, 2026, 1, 0, 0, 1, 1, 0, 1, 63);"
            "INSERT INTO KshDet (KshDet_Rcd, KshDet_KshRcd, KshDet_KRK, KshDet_KEKVRcd, KshDet_KPKVRcd, KshDet_OrgRcd,"
            " KshDet_KDBRcd, KshDet_Sum1, KshDet_Sum3, KshDet_SumY, KshDet_SumI) VALUES"
            " (11, 1, 63, 40, 7, 17, 0, 5, 0, 5, 5), (21, 2, 63, 40, 7, 17, 0, 0, 0, 12.5, 0);"
            "INSERT INTO KshChngDet (ChngDet_Rcd, ChngDet_KshRcd, ChngDet_ChngRcd, ChngDet_KRK, ChngDet_KEKVRcd,"
            " ChngDet_KPKVRcd, ChngDet_OrgRcd, ChngDet_KDBRcd, ChngDet_Sum1, ChngDet_Sum3, ChngDet_SumY, ChngDet_SumI)"
            " VALUES (31, 1, 9, 70, 40, 8, 17, 0, 5, 10, 100, 15)");
    }
    std::string Line() {
        return Rows("SELECT KshDet_Sum1, KshDet_Sum3, KshDet_SumY, KshDet_SumI FROM KshDet WHERE KshDet_Rcd = 11", 4)
            .at(0);
    }
    // March of line 11 entered and the window closed with a yes to the save; when the save is refused
    // the window stays open and a no to the next question closes it.
    void EnterMarchAndClose(const char* march, const std::vector<int>& answers, bool refused) {
        Script().Edit("rows", 1, "KshTmpD_Sum3", march);
        for (const int answer : answers) Script().Answer(answer);
        Script().Press(kEventCloseRequest);
        if (refused) Script().Answer(decl::maltorn::kAnswerNo).Press(kEventCloseRequest);
        EXPECT_EQ(Call<routines::f_RunEstimateDetail_>(), kEventCancel);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(Script().Size(), 0u);
    }
};

// Any change of a sum, however small, refuses its edit.
TEST_F(EstimateDetailChecksTest, ASumThatACertificateChangesIsRefused) {
    for (const char* change : {"2", "0.4", "-0.4"}) {
        SCOPED_TRACE(change);
        Database().Execute(
            std::string("DELETE FROM KshChngDet WHERE ChngDet_Rcd = 41;"
                        "INSERT INTO KshChngDet (ChngDet_Rcd, ChngDet_KshRcd, ChngDet_ChngRcd, ChngDet_KRK,"
                        " ChngDet_KEKVRcd, ChngDet_KPKVRcd, ChngDet_OrgRcd, ChngDet_KDBRcd, ChngDet_Sum3) VALUES"
                        " (41, 1, 5, 63, 40, 7, 17, 0, ") +
            change + ")");
        const size_t shown = BoxTexts().size();
        Script().Edit("rows", 1, "KshTmpD_Sum3", "1.00").Press(kEventCloseRequest);
        EXPECT_EQ(Call<routines::f_RunEstimateDetail_>(), kEventCancel);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(BoxTextsSince(shown),
                  std::vector<std::string>{"Внимание | Нельзя изменить эту сумму. Существует изменение по ней."});
        EXPECT_EQ(Line(), "5.00|0.00|5.00|5.00");
    }
}

// Below the top level a March above what other levels entered is refused, unless the limit setting
// turns the check off.
TEST_F(EstimateDetailChecksTest, TheSuperiorCheckRunsBelowTheTopLevelWhenTheLimitSettingIsOff) {
    SetFirmSetting("sUnoOp_DatSmR", 0);
    struct Case {
        const char* what;
        int limitSetting;
        uint8_t level;
        bool refused;
    } const cases[] = {
        {"check on, level 2", 0, 2, true},
        {"check off, level 2", 1, 2, false},
        {"check on, top level", 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetFirmSetting("sUnoOp_ContrSm", c.limitSetting);
        g_level = c.level;
        Database().Execute("UPDATE KshDet SET KshDet_Sum3 = 0, KshDet_SumY = 5, KshDet_SumI = 5 WHERE KshDet_Rcd = 11");
        const size_t shown = BoxTexts().size();
        EnterMarchAndClose("12.50", {decl::maltorn::kAnswerYes}, c.refused);
        const std::vector<std::string> boxes =
            c.refused ? std::vector<std::string>{kSaveQuestion, kAboveSuperior, kSaveQuestion}
                      : std::vector<std::string>{kSaveQuestion};
        EXPECT_EQ(BoxTextsSince(shown), boxes);
        EXPECT_EQ(Line(), c.refused ? "5.00|0.00|5.00|5.00" : "5.00|12.50|17.50|17.50");
    }
}

// Level 70 entered 20.00 in March on a line of its own for the site's organisation, 30.00 with its
// change. The site at level 2 weighs its own line against that: 12.50 is saved, 35.00 refused; the
// other level's row in the grid is not counted as the site's.
TEST_F(EstimateDetailChecksTest, TheSuperiorCheckWeighsTheSitesOwnLinesOnly) {
    SetFirmSetting("sUnoOp_DatSmR", 0);
    SetFirmSetting("sUnoOp_ContrSm", 0);
    g_level = 2;
    Database().Execute(
        "INSERT INTO KshDet (KshDet_Rcd, KshDet_KshRcd, KshDet_KRK, KshDet_KEKVRcd, KshDet_KPKVRcd, KshDet_OrgRcd,"
        " KshDet_KDBRcd, KshDet_Sum3, KshDet_SumY, KshDet_SumI) VALUES (51, 1, 70, 40, 8, 17, 0, 20, 20, 20)");
    struct Case {
        const char* march;
        bool refused;
        const char* line;
    } const cases[] = {
        {"12.50", false, "5.00|12.50|17.50|17.50"},
        {"35.00", true, "5.00|0.00|5.00|5.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.march);
        Database().Execute("UPDATE KshDet SET KshDet_Sum3 = 0, KshDet_SumY = 5, KshDet_SumI = 5 WHERE KshDet_Rcd = 11");
        const size_t shown = BoxTexts().size();
        EnterMarchAndClose(c.march, {decl::maltorn::kAnswerYes}, c.refused);
        const std::vector<std::string> boxes =
            c.refused ? std::vector<std::string>{kSaveQuestion, kAboveSuperior, kSaveQuestion}
                      : std::vector<std::string>{kSaveQuestion};
        EXPECT_EQ(BoxTextsSince(shown), boxes);
        EXPECT_EQ(Line(), c.line);
    }
}

// With annual estimates kept, a monthly plan whose months differ from its annual sum is offered the
// annual estimate's sums, and checked against them, only when the setting against them is off.
TEST_F(EstimateDetailChecksTest, TheAnnualSumsAreOfferedWhenTheirSettingIsOff) {
    SetFirmSetting("sUnoOp_DatSmR", 1);
    struct Case {
        const char* what;
        int annualSetting;
        std::vector<int> answers;  // to the save question and the offer
        std::vector<std::string> boxes;
        std::string line;
    } const cases[] = {
        {"offered, taken",
         0,
         {decl::maltorn::kAnswerYes, decl::maltorn::kAnswerYes},
         {kSaveQuestion, kTransferQuestion},
         "5.00|7.50|12.50|12.50"},
        {"offered, declined",
         0,
         {decl::maltorn::kAnswerYes, decl::maltorn::kAnswerNo},
         {kSaveQuestion, kTransferQuestion, kUnequalMonths, kSaveQuestion},
         "5.00|0.00|5.00|5.00"},
        {"not offered, not checked", 1, {decl::maltorn::kAnswerYes}, {kSaveQuestion}, "5.00|7.50|5.00|12.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetFirmSetting("sUnoOp_NoProv", c.annualSetting);
        Database().Execute("UPDATE KshDet SET KshDet_Sum3 = 0, KshDet_SumY = 5, KshDet_SumI = 5 WHERE KshDet_Rcd = 11");
        const size_t shown = BoxTexts().size();
        EnterMarchAndClose("7.50", c.answers, c.boxes.size() > 2);
        EXPECT_EQ(BoxTextsSince(shown), c.boxes);
        EXPECT_EQ(Line(), c.line);
    }
}

// A write that fails is reported and takes the save back: the window stays open and the line keeps its
// sums.
TEST_F(EstimateDetailChecksTest, AFailedWriteKeepsTheWindowOpen) {
    SetFirmSetting("sUnoOp_DatSmR", 0);
    Database().Execute("CREATE TEMP TRIGGER keep_line BEFORE UPDATE ON KshDet BEGIN SELECT RAISE(ABORT, 'kept'); END");
    const size_t shown = BoxTexts().size();
    EnterMarchAndClose("12.50", {decl::maltorn::kAnswerYes}, true);
    EXPECT_EQ(
        ReportedSince(shown),
        (std::vector<std::string>{kSaveQuestion, "Error | SQL statement qUpdKshDet failed:\nkept", kSaveQuestion}));
    EXPECT_EQ(Line(), "5.00|0.00|5.00|5.00");
}

}  // namespace
}  // namespace velta::test
