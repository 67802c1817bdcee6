// The estimate header form run with a UI script: its control states, its changes, its confirmation,
// its audit records, and the save of a replaced card file's distributions.
#include <cstring>

#include "core/linker.h"
#include "tervane_fixture.h"
#include "values/dates.h"
#include "velta/abi/procs/holven.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "windows/window_system.h"

namespace velta::test {
namespace {

// Codes the scripts press. The first two also come back from Run as the form's result; after the
// other two the form stays open and the script goes on.
constexpr int kOk = 60417;
constexpr int kCancel = 60423;
constexpr int kCloseRequest = 60445;
constexpr int kViewed = 8894;

// The rights a test gives the user on estimates: 1 the plan flags, 4 the state.
uint32_t g_rights = 0;
// Ignores who asks and about what: the answer is always success with g_rights as the flags. A test
// therefore sets g_rights before it runs the form.
uint32_t Rights(int, int, void*, uint32_t, int32_t, uint32_t* flags) {
    *flags = g_rights;
    return 1;
}

// Estimate 1 is the annual main plan "Смета 1" of 2026 by full KEKV with card file 5 and a distributed
// cell; the detail setting is read from CrtParm.
class EstimateHeaderFormTest : public TervaneTest {
protected:
    void SetUp() override {
        Start();
        // g_rights is a global and outlives a fixture, so each test starts again without rights.
        g_rights = 0;
        Host().linker().HostModule("HOLVEN").Replace<decl::holven::f_GetAccessObjectAdv_>(Rights);
        // A new estimate takes its year from here, which the test of the defaults checks.
        State().values->year = 2026;
        Database().Execute(
            "CREATE TABLE IF NOT EXISTS KshNst (bookmark INTEGER PRIMARY KEY, KshNst_OrgFlg INTEGER);"
            "INSERT INTO Tervane (Tervane_Rcd, Tervane_Nm, Tervane_Dat, Tervane_Year, Tervane_Detail, Tervane_View,"
            " Tervane_Fond, Tervane_Bjt, Tervane_GlPlan, Tervane_OrPlan, Tervane_KEKV, Tervane_SKEKV,"
            " Tervane_KKEKV, Tervane_NKEKV, Tervane_NoKEKV, Tervane_KEKVDop, Tervane_AnlKrt, Tervane_CdDoc)"
            " VALUES (1, 'Смета 1', '2026-01-15', 2026, 1, 0, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 5, 338);"
            "INSERT INTO KshDet (KshDet_Rcd, KshDet_KshRcd, KshDet_KEKVRcd) VALUES (11, 1, 1);"
            "INSERT INTO KshCel (KshCel_Rcd, KshCel_DetRcd, KshCel_Col) VALUES (101, 11, 1);"
            "INSERT INTO FinAnl (FinAnl_CdDoc, FinAnl_DocRcd) VALUES (338, 101)");
        SetDetailSetting(0);
    }
    void SetDetailSetting(int value) { SetFirmSetting("sUnoOp_DatSmR", value); }
    // Estimate 1 read into the buffer, as the list hands it to the form.
    void LoadEstimateOne() {
        estimates::TervaneRecord& h = *State().header;
        // Clears what an earlier form run left in the shared buffer; fields not set below, such as
        // stt, orPlan and kdb, start at zero. The values repeat the row inserted in SetUp and have
        // to follow it.
        h = {};
        h.rcd = 1;
        std::strcpy(h.nm, "Смета 1");
        h.dat = values::MakeDate(15, 1, 2026);
        h.year = 2026;
        h.detail = 1;
        h.bjt = 1;
        h.glPlan = 1;
        h.kekv = 1;
        h.anlKrt = 5;
        h.cdDoc = 338;
    }
    host::UiScript& Script() { return Host().windows().script(); }
    // The script must be queued before the call, since the form plays it while it runs. A failed
    // step or expectation is picked up afterwards, and the code that ended the form is returned.
    int Run(uint8_t isNew) {
        const int code = Call<routines::f_RunEstimateHeaderForm_>(isNew, uint8_t{0});
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        return code;
    }
    std::vector<std::string> Audit() {
        return Rows("SELECT Prt_Action, Prt_Type, Prt_Text, Prt_Rcd FROM PrtLevel1", 4);
    }
    // Lists cell numbers, not estimate numbers: "101" means that the seeded distribution is still
    // there.
    std::vector<std::string> Distributions() { return Rows("SELECT FinAnl_DocRcd FROM FinAnl", 1); }
};

TEST_F(EstimateHeaderFormTest, TheKekvKindBoxesFollowTheDetailSettingAndTheHeader) {
    // detail setting, new, detail (1 annual), view; then full, short, credit (KKEKV), grant (NKEKV).
    struct Case {
        // In these rows full and short are enabled only for a new estimate and never together.
        // Short needs setting 1 with detail 0: {1, 1, 0, 0} gives short and grant, while the same
        // header with setting 0 gives full and credit.
        int setting;
        uint8_t isNew;
        int8_t detail, view;
        bool full, shortKekv, credit, grant;
    } const cases[] = {
        {1, 1, 1, 0, true, false, true, false},  {1, 1, 0, 0, false, true, false, true},
        {1, 1, 1, 1, true, false, false, true},  {1, 0, 0, 1, false, false, false, false},
        {1, 0, 1, 0, false, false, true, false}, {0, 1, 1, 0, true, false, false, false},
        {0, 1, 0, 0, true, false, true, false},  {0, 1, 0, 1, true, false, false, true},
        {0, 0, 1, 0, false, false, true, false}, {0, 0, 0, 1, false, false, true, true},
    };
    const auto state = [](bool enabled) { return enabled ? "enabled" : "disabled"; };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.setting) + " " + std::to_string(c.isNew) + " " + std::to_string(c.detail) + " " +
                     std::to_string(c.view));
        SetDetailSetting(c.setting);
        // The form works directly on this buffer, so each case reloads it before setting its own
        // detail and view.
        LoadEstimateOne();
        State().header->detail = c.detail;
        State().header->view = c.view;
        Script()
            .Expect("full-kekv", state(c.full))
            .Expect("short-kekv", state(c.shortKekv))
            .Expect("credit-kekv", state(c.credit))
            .Expect("grant-kekv", state(c.grant))
            .Close();
        Run(c.isNew);
    }
    // An approved estimate offers none, and no plan flags without the right.
    LoadEstimateOne();
    // Right 1 is granted, so a missing right does not explain the disabled main-plan box; with stt
    // 0 and the same right, the test of excluded flags can operate it.
    State().header->stt = 1;
    g_rights = 1;
    Script().Expect("full-kekv", "disabled").Expect("credit-kekv", "disabled").Expect("main-plan", "disabled").Close();
    Run(1);
}

TEST_F(EstimateHeaderFormTest, ANewEstimateIsRefusedUntilNamedThenConfirmedWithItsDefaults) {
    Database().Execute("INSERT INTO KshNst VALUES (1, 1)");
    *State().header = {};
    // A refusal keeps the form open, so the three presses of OK act on one run: the first lacks a
    // name, the second a KEKV kind, and the third is accepted.
    Script()
        .Expect("detail", "disabled")
        .Expect("view", "enabled")
        .Expect("hidden-panel", "hidden")
        .Press(kOk)
        .Type("name", "Смета 2")
        .Press(kOk)
        .Check("full-kekv", true)
        .Press(kOk);
    EXPECT_EQ(Run(1), kOk);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Внимание! | Укажите наименование плана!",
                                                    "Внимание! | Укажите хотя бы один КЭКР!"}));
    const estimates::TervaneRecord& h = *State().header;
    // The buffer started empty, so the number was assigned at confirmation, before the header is
    // saved. The audit record already needs it.
    EXPECT_NE(h.rcd, 0);
    EXPECT_EQ(h.bjt, 2);
    EXPECT_EQ(h.year, 2026);
    EXPECT_EQ(h.est, 1);
    // A new estimate is dated with the current day, so the expected text is computed, in the
    // day.month.year form of the audit text.
    const std::string date = Rows("SELECT strftime('%d.%m.%Y', 'now')", 1).at(0);
    // A single record for three presses shows that the refused confirmations are not recorded.
    EXPECT_EQ(Audit(), std::vector<std::string>{"31|730|Смета 2 от " + date + "|" + std::to_string(h.rcd)});
    // Confirming only fills the buffer; this separate call writes the Tervane row, and its
    // argument 1 marks the estimate as new.
    EXPECT_EQ(Call<routines::f_SaveEstimateHeader_>(uint8_t{1}), 1);
    EXPECT_EQ(
        Rows("SELECT Tervane_Nm, Tervane_Bjt, Tervane_KEKV FROM Tervane WHERE Tervane_Rcd = " + std::to_string(h.rcd),
             3),
        std::vector<std::string>{"Смета 2|2|1"});
}

TEST_F(EstimateHeaderFormTest, ChangesClearTheFlagsTheyExclude) {
    g_rights = 1;
    LoadEstimateOne();
    State().header->glPlan = 0;
    State().header->orPlan = 1;
    State().header->fond = 0;
    State().header->kdb = 1;
    Script()
        .Check("main-plan", true)  // the initial plan is set: refused
        .Check("credit-kekv", true)
        .Close();
    Run(0);
    // The refused check leaves the flag at 0 and the form open, so the next step can still set the
    // credit kind.
    EXPECT_EQ(State().header->glPlan, 0);
    EXPECT_EQ(State().header->kKekv, 1);
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{"Внимание | План не может быть главным и первоначальным одновременно!"});

    // A new plan: "without KEKV" clears the other kinds, a change of view clears them all, a special
    // fund goes into the budget and clears the KDB flag.
    LoadEstimateOne();
    // LoadEstimateOne already sets kekv, so with kKekv there are two kinds for "without-kekv" to
    // clear.
    State().header->fond = 1;
    State().header->kdb = 1;
    State().header->kKekv = 1;
    Script().Check("without-kekv", true).Close();
    Run(1);
    EXPECT_EQ(State().header->noKekv, 1);
    EXPECT_EQ(State().header->kekv, 0);
    EXPECT_EQ(State().header->kKekv, 0);
    // The buffer is not reloaded: the second run continues from the first, and nKekv is set by
    // hand to give the change of view something to clear.
    State().header->nKekv = 1;
    Script().Type("view", "1").Type("fund", "1").Close();
    Run(1);
    EXPECT_EQ(State().header->nKekv, 0);
    // LoadEstimateOne leaves budget at 0, so the 1 can only come from the form.
    EXPECT_EQ(State().header->budget, 1);
    EXPECT_EQ(State().header->kdb, 0);
}

TEST_F(EstimateHeaderFormTest, AuditRecordsFollowTheRecordedFlag) {
    // An unchanged form leaves no record at its confirmation or close request; a changed one does once.
    LoadEstimateOne();
    // The close request does not end the form, since the OK after it still gives the result.
    Script().Press(kCloseRequest).Press(kOk);
    EXPECT_EQ(Run(0), kOk);
    EXPECT_EQ(Audit(), std::vector<std::string>{});
    Script().Type("name", "Смета 1а").Press(kCloseRequest).Press(kViewed).Press(kOk);
    EXPECT_EQ(Run(0), kOk);
    // Nothing empties PrtLevel1 between the runs, so a list of exactly three records also confirms
    // that the unchanged run added none.
    EXPECT_EQ(Audit(), (std::vector<std::string>{"27|0|Смета 1а от 15.01.2026|1", "28|730|Смета 1а от 15.01.2026|1",
                                                 "31|730|Смета 1а от 15.01.2026|1"}));
    Script().Press(kViewed).Close();
    Run(1);
    // The first seven characters are the action, the type and their bars, "29|730|"; for the
    // existing estimate above, the record with type 730 before the confirmation has action 28.
    EXPECT_EQ(Audit().back().substr(0, 7), "29|730|");
}

TEST_F(EstimateHeaderFormTest, AReplacedCardFileLosesItsDistributionsOnlyWhenTheHeaderIsSaved) {
    LoadEstimateOne();
    // The answer is queued before the typing because the change of card file itself raises the
    // question. Even after Yes, cancelling leaves the distribution in place: the form alone
    // deletes nothing.
    Script().Answer(decl::maltorn::kAnswerYes).Type("card-file", "6").Press(kCancel);
    EXPECT_EQ(Run(0), kCancel);
    EXPECT_EQ(Distributions(), std::vector<std::string>{"101"});

    // Reloading drops whatever the cancelled run left in the buffer. The answer No then keeps card
    // file 5, so the save has no replacement to act on.
    LoadEstimateOne();
    Script().Answer(decl::maltorn::kAnswerNo).Type("card-file", "6").Press(kOk);
    EXPECT_EQ(Run(0), kOk);
    EXPECT_EQ(State().header->anlKrt, 5);
    EXPECT_EQ(Call<routines::f_SaveEstimateHeader_>(uint8_t{0}), 1);
    EXPECT_EQ(Distributions(), std::vector<std::string>{"101"});

    // The buffer still holds card file 5 here, so typing 6 is a real change again.
    Script().Answer(decl::maltorn::kAnswerYes).Type("card-file", "6").Press(kOk);
    EXPECT_EQ(Run(0), kOk);
    // Checked between confirmation and save: the distribution must go in the save, together with
    // the new card file number, and not earlier.
    EXPECT_EQ(Distributions(), std::vector<std::string>{"101"});
    EXPECT_EQ(Call<routines::f_SaveEstimateHeader_>(uint8_t{0}), 1);
    EXPECT_EQ(Distributions(), std::vector<std::string>{});
    EXPECT_EQ(Rows("SELECT Tervane_AnlKrt FROM Tervane WHERE Tervane_Rcd = 1", 1), std::vector<std::string>{"6"});
}

}  // namespace
}  // namespace velta::test
