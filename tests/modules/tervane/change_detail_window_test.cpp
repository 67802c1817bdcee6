// The change-detail window run headless: changes entered in its grid, judged against the estimate and
// what was financed, and the marked rows merged into the certificate's lines on saving.
#include <cmath>
#include <cstdio>

#include "core/linker.h"
#include "detail_window_fixture.h"
#include "maltorn/list_dialog.h"
#include "norgai/distribution_editor.h"
#include "velta/abi/procs/peldor.h"

namespace velta::test {
namespace {

constexpr int32_t kPostedLine = 40;

// Line 40 of certificate 5 is posted; the state asked is that of a change line.
int PostedState(int16_t code, int32_t document, int, int kind, int32_t line) {
    return code == 336 && document == 5 && kind == 6 && line == kPostedLine ? 1 : 0;
}

// Line KEKV 81 of the estimate with 200.00 a month, 2,150.00 of it financed in March; certificate 5 of
// the estimate with empty lines 40 of KEKV 81 and 41 of KEKV 80.
class ChangeDetailWindowTest : public DetailWindowTest {
protected:
    void SetUp() override {
        DetailWindowTest::SetUp();
        Database().Execute(
            "CREATE TABLE IF NOT EXISTS KshDistr (bookmark INTEGER PRIMARY KEY, Distr_Rcd INTEGER, Distr_KshRcd "
            "INTEGER, Distr_Dt TEXT);"
            "CREATE TABLE IF NOT EXISTS KshDstrDet (bookmark INTEGER PRIMARY KEY, DstrDet_Rcd INTEGER, DstrDet_DstrRcd"
            " INTEGER, DstrDet_KEKVRcd INTEGER, DstrDet_KPKVRcd INTEGER, DstrDet_OrgRcd INTEGER, DstrDet_KDBRcd "
            "INTEGER, DstrDet_Sum NUMERIC);"
            "INSERT INTO CrtFrm1 (CrtFrm_Rcd) VALUES (1);"
            "INSERT INTO KshDet (KshDet_Rcd, KshDet_KshRcd, KshDet_KRK, KshDet_KEKVRcd, KshDet_KPKVRcd, KshDet_OrgRcd,"
            " KshDet_KDBRcd, KshDet_Sum1, KshDet_Sum2, KshDet_Sum3, KshDet_Sum4, KshDet_Sum5, KshDet_Sum6, KshDet_Sum7,"
            " KshDet_Sum8, KshDet_Sum9, KshDet_Sum10, KshDet_Sum11, KshDet_Sum12, KshDet_SumY, KshDet_SumI) VALUES"
            " (11, 1, 63, 81, 7, 17, 0, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 2400, 2400);"
            "INSERT INTO KshDistr (Distr_Rcd, Distr_KshRcd, Distr_Dt) VALUES (9, 1, '2026-03-10');"
            "INSERT INTO KshDstrDet (DstrDet_Rcd, DstrDet_DstrRcd, DstrDet_KEKVRcd, DstrDet_KPKVRcd, DstrDet_OrgRcd,"
            " DstrDet_KDBRcd, DstrDet_Sum) VALUES (90, 9, 81, 7, 17, 0, 2150);"
            "INSERT INTO KshChanges (KshChng_Rcd, KshChng_KshRcd, KshChng_KRK) VALUES (5, 1, 63);"
            "INSERT INTO KshChngDet (ChngDet_Rcd, ChngDet_KshRcd, ChngDet_ChngRcd, ChngDet_KEKVRcd, ChngDet_KPKVRcd,"
            " ChngDet_OrgRcd, ChngDet_KDBRcd) VALUES (40, 1, 5, 81, 7, 17, 0), (41, 1, 5, 80, 7, 17, 0)");
        State().certificate->rcd = 5;
        State().certificate->kshRcd = 1;
    }
    std::vector<std::string> Lines() {
        return Rows(
            "SELECT ChngDet_KEKVRcd, ChngDet_Sum3, ChngDet_SumY, ChngDet_SumI FROM KshChngDet ORDER BY ChngDet_KEKVRcd",
            4);
    }
    std::string CertificateTotal() { return Rows("SELECT KshChng_OSum FROM KshChanges", 1).at(0); }
    // The window's field as it shows: its value, with the field's decimals, and whether it is scaled.
    std::string Shown(const char* name) {
        const MeroFD* field = Call<routines::f_ChangeColumnField_>(name);
        if (field == nullptr) return "no field";
        const auto value = static_cast<double>(*static_cast<const int64_t*>(field->storage));
        char text[64];
        std::snprintf(text, sizeof text, "%.*f%s", field->decimals, value / std::pow(10.0, field->decimals),
                      field->type == kTypeInt64 ? " unscaled" : "");
        return text;
    }
};

TEST_F(ChangeDetailWindowTest, AChangeIsJudgedAgainstTheFinancedRemainderOfAMonthlyEstimate) {
    struct Case {
        const char* name;
        int estimateDetail;
        const char* march;
        std::vector<std::string> boxes;
        std::vector<std::string> lines;
        const char* total;
    } const cases[] = {
        {"increase", 0, "50.00", {kSaveQuestion}, {"80|50.00|50.00|50.00", "81|50.00|50.00|50.00"}, "50.00"},
        {"remainder turned negative",
         0,
         "-300.00",
         {"Ошибка! | Введенная сумма  сделает отрицательным(-50.00) годовой остаток финансирования по КЕКР "
          "2211.\r\n(смета: 2400.00 профинансировано: 2150.00) "},
         {"80|0.00|0.00|0.00", "81|0.00|0.00|0.00"},
         "0.00"},
        {"annual estimate unchecked",
         1,
         "-300.00",
         {kSaveQuestion},
         {"80|-300.00|-300.00|-300.00", "81|-300.00|-300.00|-300.00"},
         "-300.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        State().header->detail = static_cast<int8_t>(c.estimateDetail);
        Database().Execute("UPDATE Tervane SET Tervane_Detail = " + std::to_string(c.estimateDetail));
        const size_t shown = BoxTexts().size();
        Script().Edit("rows", 1, "KshTmpD_Sum3", c.march).Answer(decl::maltorn::kAnswerYes).Press(kCloseRequest);
        EXPECT_EQ(Call<routines::f_RunChangeDetail_>(), kEventCancel);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(BoxTextsSince(shown), c.boxes);
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_EQ(CertificateTotal(), c.total);
        Database().Execute(
            "UPDATE KshChngDet SET ChngDet_Sum3 = 0, ChngDet_SumY = 0, ChngDet_SumI = 0;"
            "UPDATE KshChanges SET KshChng_OSum = 0");
    }
}

// A typed change is taken in the currency's cents before it is judged and stored.
TEST_F(ChangeDetailWindowTest, ATypedChangeIsRoundedToTheCurrencysCents) {
    Script().Edit("rows", 1, "KshTmpD_Sum3", "50.125").Answer(decl::maltorn::kAnswerYes).Press(kCloseRequest);
    EXPECT_EQ(Call<routines::f_RunChangeDetail_>(), kEventCancel);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_EQ(Rows("SELECT printf('%.6f|%.6f', ChngDet_Sum3, ChngDet_SumY) FROM KshChngDet WHERE ChngDet_Rcd = 40", 1),
              std::vector<std::string>{"50.130000|50.130000"});
}

// A posted line and a parent KEKV's row are refused in the grid and keep their sums; nothing asks to be
// saved.
TEST_F(ChangeDetailWindowTest, EditsOfPostedLinesAndParentKekvAreRefused) {
    Host().linker().HostModule("PELDOR").Replace<decl::peldor::f_Entry_GetDocSttEx_>(PostedState);
    struct Case {
        int row;
        const char* box;
    } const cases[] = {
        {1, "Внимание | Строка проведена в главную книгу.\r\nИзменение запрещено."},
        {2, "Внимание | КЕКВ имеет подчиненные записи. Данные должны вводиться по ним."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const size_t shown = BoxTexts().size();
        Script().Edit("rows", c.row, "KshTmpD_Sum3", "50.00").Press(kCloseRequest);
        EXPECT_EQ(Call<routines::f_RunChangeDetail_>(), kEventCancel);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(BoxTextsSince(shown), std::vector<std::string>{c.box});
        EXPECT_EQ(Lines(), (std::vector<std::string>{"80|0.00|0.00|0.00", "81|0.00|0.00|0.00"}));
    }
}

// Command 339 keeps the first line of each key of the open certificate; another certificate's
// duplicate stays.
TEST_F(ChangeDetailWindowTest, RemovingDuplicatesKeepsTheFirstLineOfTheOpenCertificate) {
    Database().Execute(
        "INSERT INTO KshChngDet (ChngDet_Rcd, ChngDet_KshRcd, ChngDet_ChngRcd, ChngDet_KEKVRcd, ChngDet_KPKVRcd,"
        " ChngDet_OrgRcd, ChngDet_KDBRcd) VALUES (42, 1, 5, 81, 7, 17, 0), (60, 1, 6, 81, 7, 17, 0),"
        " (61, 1, 6, 81, 7, 17, 0)");
    Script().Press(339).Press(kCloseRequest);
    EXPECT_EQ(Call<routines::f_RunChangeDetail_>(), kEventCancel);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_EQ(Rows("SELECT ChngDet_Rcd FROM KshChngDet ORDER BY 1", 1),
              (std::vector<std::string>{"40", "41", "60", "61"}));
}

// Command 286 on the changed cell asks to save first; the distribution then goes to the saved line's
// cell of March.
TEST_F(ChangeDetailWindowTest, AChangedCellsAnalyticCardsAreDistributedAfterTheSave) {
    State().header->anlKrt = 4;
    host::QueueDistributionEdit(1, {{7, 50.0}});
    const size_t shown = BoxTexts().size();
    Script().Edit("rows", 1, "KshTmpD_Sum3", "50.00").Answer(decl::maltorn::kAnswerYes).Press(286);
    Script().Press(kCloseRequest);
    EXPECT_EQ(Call<routines::f_RunChangeDetail_>(), kEventCancel);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_EQ(BoxTextsSince(shown),
              std::vector<std::string>{
                  "Внимание! | Для разнесения аналитических карточек необходимо сохранить документ! Сохранить?"});
    EXPECT_EQ(Lines(), (std::vector<std::string>{"80|50.00|50.00|50.00", "81|50.00|50.00|50.00"}));
    EXPECT_EQ(Rows("SELECT ChngCel_DetRcd, ChngCel_Col, FinAnl_CdDoc, FinAnl_RcdAnl, FinAnl_Sm FROM ChngCel"
                   " INNER JOIN FinAnl ON FinAnl_DocRcd = ChngCel_Rcd",
                   5),
              std::vector<std::string>{"40|3|336|7|50.00"});
}

// A failing certificate total is reported and takes the merged lines back: the window stays open, asks
// again, and a no closes it with the lines as they were.
TEST_F(ChangeDetailWindowTest, AFailedSaveKeepsTheWindowOpenAndTheLinesAsTheyWere) {
    Database().Execute(
        "CREATE TEMP TRIGGER keep_total BEFORE UPDATE OF KshChng_OSum ON KshChanges BEGIN SELECT RAISE(ABORT, 'kept'); "
        "END");
    const size_t shown = BoxTexts().size();
    Script().Edit("rows", 1, "KshTmpD_Sum3", "50.00").Answer(decl::maltorn::kAnswerYes).Press(kCloseRequest);
    Script().Answer(decl::maltorn::kAnswerNo).Press(kCloseRequest);
    EXPECT_EQ(Call<routines::f_RunChangeDetail_>(), kEventCancel);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_EQ(
        ReportedSince(shown),
        (std::vector<std::string>{kSaveQuestion, "Error | SQL statement qPutChngOSum failed:\nkept", kSaveQuestion}));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"80|0.00|0.00|0.00", "81|0.00|0.00|0.00"}));
    EXPECT_EQ(CertificateTotal(), "0.00");
}

// After +50.00 in March of KEKV 81 the row shows its cumulative estimate moved from March to December
// only; the totals count the parent KEKV 80 alone, so 81's financing is not in them.
TEST_F(ChangeDetailWindowTest, AMarchChangeMovesTheCumulativeColumnsAndTheTotalsOfParentRows) {
    Database().Execute(
        "INSERT INTO KshDet (KshDet_Rcd, KshDet_KshRcd, KshDet_KRK, KshDet_KEKVRcd, KshDet_KPKVRcd, KshDet_OrgRcd,"
        " KshDet_KDBRcd, KshDet_Sum1, KshDet_Sum2, KshDet_Sum3, KshDet_Sum4, KshDet_Sum5, KshDet_Sum6, KshDet_Sum7,"
        " KshDet_Sum8, KshDet_Sum9, KshDet_Sum10, KshDet_Sum11, KshDet_Sum12, KshDet_SumY, KshDet_SumI) VALUES"
        " (10, 1, 63, 80, 7, 17, 0, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 2400, 2400)");
    Script().Edit("rows", 1, "KshTmpD_Sum3", "50.00").Answer(decl::maltorn::kAnswerNo).Press(kCloseRequest);
    EXPECT_EQ(Call<routines::f_RunChangeDetail_>(), kEventCancel);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    const std::pair<const char*, const char*> shown[] = {
        // the edited row of KEKV 81
        {"sKshChKsh3", "200.00"},
        {"sKshChKshI3", "250.00"},
        {"sKshChKshU2", "400.00"},
        {"sKshChKshU3", "650.00"},
        {"sKshChKshU12", "2450.00"},
        {"sKshChKshII", "2450.00"},
        {"sKshChDistr2", "0.00"},
        {"sKshChDistr3", "2150.00"},
        {"sKshChDistrI", "2150.00"},
        {"sKshChDstrU12", "2150.00"},
        {"sKshChOtk3", "-1900.00"},
        {"sKshChOtkU3", "-1500.00"},
        {"sKshChOtkI", "300.00"},
        // the totals, of the parent row alone
        {"sKshTmpD_Sum3", "50.00"},
        {"KshTmpD_SumISum", "50.00"},
        {"KshTmpD_SumYSum", "50.00"},
        {"sKshChKshSum3", "200.00"},
        {"sKshChKshISum3", "250.00"},
        {"sKshChKshUSum2", "400.00"},
        {"sKshChKshUSum3", "650.00"},
        {"sKshChKshUSum12", "2450.00"},
        {"sKshChKshIISum", "2450.00"},
        {"sKshChKshIYSum", "2450.00"},
        {"sKshChDistrSum3", "0.00"},
        {"sKshChDstrUSum12", "0.00"},
        {"sKshChOtkSum3", "250.00"},
        {"sKshChOtkUSum12", "2450.00"},
        {"sKshChOtkISum", "2450.00"},
        // the cumulative groups total their months only
        {"sKshChKshUYSum", "no field"},
        {"sKshChOtkUISum", "no field"},
    };
    for (const auto& [name, value] : shown) EXPECT_EQ(Shown(name), value) << name;
}

// The KEKV filter offers the KEKV of the certificate's kind: credits, or allocations by the estimate's
// shortened KEKV. KEKV 81 chosen leaves its row alone, whose estimate the totals then show; a KEKV not
// offered leaves the filter off and the parent row's empty estimate counts. The combo chooses in its
// own list dialog, so the pick finds no item of its own; the typing after it tells the window.
TEST_F(ChangeDetailWindowTest, TheKekvFilterOffersTheKindOfTheCertificateAndFiltersTheRows) {
    struct Case {
        int8_t credits;
        int8_t grantsCredits;
        int8_t creditKekv;
        int8_t shortKekv;
        int kekvKind;  // PayEK_TypPar of KEKV 81
        const char* marchEstimate;
    } const cases[] = {
        {1, 0, 0, 1, 36, "200.00"},                             // credits of an estimate that grants none: kind 4
        {1, 1, 1, 0, 36, "200.00"},                             // credits kept by KEKV of credits: kind 4
        {1, 1, 0, 1, 36, "0.00"},                               // credits granted: kind 16
        {1, 1, 0, 1, 20, "200.00"}, {0, 1, 1, 1, 2, "200.00"},  // allocations by shortened KEKV: kind 1
        {0, 0, 0, 0, 2, "0.00"},                                // allocations by full KEKV: kind 2
        {0, 0, 0, 0, 4, "200.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.credits) + std::to_string(c.grantsCredits) + std::to_string(c.creditKekv) +
                     std::to_string(c.shortKekv) + " " + std::to_string(c.kekvKind));
        Database().Execute(
            "UPDATE payek SET PayEK_CdF = payek_cd, PayEK_Nm = payek_cd, PayEK_TypPar = CASE WHEN"
            " PayEK_Rcd = 81 THEN " +
            std::to_string(c.kekvKind) + " ELSE 0 END");
        State().certificate->mType = c.credits;
        State().header->nKekv = c.grantsCredits;
        State().header->kKekv = c.creditKekv;
        State().header->sKekv = c.shortKekv;
        host::QueueListChoice("2211");
        Script().Pick("kekv", "2211").Type("kekv", "").Press(kCloseRequest);
        EXPECT_EQ(Call<routines::f_RunChangeDetail_>(), kEventCancel);
        Host().windows().TakeScriptFailure();
        EXPECT_EQ(Shown("sKshChKshSum3"), c.marchEstimate);
        EXPECT_EQ(State().values->kekv, 0);
    }
}

// Opening describes the certificate's posting states to PELDOR, gives every certificate without a
// document code 336 and disables the estimate window's view commands.
TEST_F(ChangeDetailWindowTest, OpeningPreparesPostingStatesDocumentCodesAndTheViewCommands) {
    Database().Execute(
        "UPDATE KshChanges SET KshChng_CdDoc = 0;"
        "INSERT INTO KshChanges (KshChng_Rcd, KshChng_KshRcd, KshChng_CdDoc) VALUES (6, 1, 0), (7, 1, 12)");
    Script().Press(kCloseRequest);
    EXPECT_EQ(Call<routines::f_RunChangeDetail_>(), kEventCancel);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_EQ(
        CallsOf("PELDOR.f_EntryBuildXMLSrdStt_"),
        std::vector<std::string>{
            "PELDOR.f_EntryBuildXMLSrdStt_(\"XKshChngSrdStt.xml\", \"KshChanges\", \"336\", \"KshChng_Rcd\", 0)"});
    EXPECT_EQ(CallsOfAny({"KAVUNE.s_Mnu_ItemFlag_(65892, 37", "KAVUNE.s_Mnu_ItemFlag_(65892, 378"}),
              (std::vector<std::string>{"KAVUNE.s_Mnu_ItemFlag_(65892, 376, 3, 1)",
                                        "KAVUNE.s_Mnu_ItemFlag_(65892, 377, 3, 1)",
                                        "KAVUNE.s_Mnu_ItemFlag_(65892, 378, 3, 1)"}));
    EXPECT_EQ(Rows("SELECT KshChng_Rcd, KshChng_CdDoc FROM KshChanges ORDER BY 1", 2),
              (std::vector<std::string>{"5|336", "6|336", "7|12"}));
    for (const char* name : {"sKshChKsh1", "sKshChKshUI", "sKshChDistrY", "sKshChOtkU12"})
        EXPECT_EQ(Shown(name), "0.00") << name;
}

// The menu's posting commands need an approved certificate outside the fund manager's view; the
// analytic cards an estimate that keeps them.
TEST_F(ChangeDetailWindowTest, MenuStatesFollowTheViewTheApprovalAndTheAnalyticCards) {
    struct Case {
        uint8_t view;
        int8_t approved;
        int16_t cards;
        std::vector<std::string> flags;
    } const cases[] = {
        {0, 1, 4, {"281, 3, 0", "275, 3, 0", "274, 3, 0", "286, 16, 0", "286, 3, 0", "316, 16, 0"}},
        {2, 1, 0, {"281, 3, 1", "275, 3, 1", "274, 3, 1", "286, 16, 1", "286, 3, 1", "316, 16, 0"}},
        {1, 0, 4, {"281, 3, 1", "275, 3, 1", "274, 3, 1", "286, 16, 0", "286, 3, 0", "316, 16, 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        State().values->last = c.view;
        State().certificate->stt = c.approved;
        State().header->anlKrt = c.cards;
        Script().Press(kCloseRequest);
        EXPECT_EQ(Call<routines::f_RunChangeDetail_>(), kEventCancel);  // the window asks at its opening
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        const std::string prefix = "KAVUNE.s_Mnu_ItemFlag_(65892, ";
        const std::vector<std::string> calls = CallsOf(prefix);
        ASSERT_GE(calls.size(), c.flags.size());
        std::vector<std::string> flags;
        for (size_t i = calls.size() - c.flags.size(); i < calls.size(); ++i)
            flags.push_back(calls[i].substr(prefix.size(), calls[i].size() - prefix.size() - 1));
        EXPECT_EQ(flags, c.flags);
    }
}

// A certificate with a posted line shows its rows in the posted style.
TEST_F(ChangeDetailWindowTest, RowsOfAPostedCertificateShowThePostedStyle) {
    struct Case {
        bool posted;
        const char* style;
    } const cases[] = {
        {false, "KAVUNE.s_SetRecordStyle_(0, 150994945, 0)"},
        {true, "KAVUNE.s_SetRecordStyle_(0, 150994945, 516)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.posted);
        if (c.posted)
            Database().Execute(
                "INSERT INTO SrdPrw (Srd_CdDoc, Srd_DocRcd, Srd_Cdopr, Srd_Stt, Srd_CdSte) VALUES (336, 5, 40, 0, " +
                std::to_string(Host().config().site) + ")");
        const size_t before = CallsOf("KAVUNE.s_SetRecordStyle_").size();
        Script().Select("rows", 1).Press(kEventRowChanged).Press(kCloseRequest);
        EXPECT_EQ(Call<routines::f_RunChangeDetail_>(), kEventCancel);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        const std::vector<std::string> styles = CallsOf("KAVUNE.s_SetRecordStyle_");
        ASSERT_GT(styles.size(), before);
        EXPECT_EQ(styles.back(), c.style);
    }
}

}  // namespace
}  // namespace velta::test
