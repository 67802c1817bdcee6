// The change-certificate header form run with a UI script: the number a numbered kind gives a new
// certificate, the confirmation's refusals, the numbering's end and the audit record.
#include <cstring>
#include <string>

#include "gribal/free_dictionaries.h"
#include "tervane_fixture.h"
#include "windows/window_system.h"

namespace velta::test {
namespace {

constexpr int kOk = 60417;
constexpr int kCancel = 60423;

// Estimate 1 of 2026 by full KEKV with certificate 4, number "12", of 31 December.
class CertificateHeaderFormTest : public TervaneTest {
protected:
    void SetUp() override {
        Start();
        State().values->year = 2026;
        State().values->myNetCd = 63;
        *State().header = {};
        State().header->rcd = 1;
        State().header->kekv = 1;
        Database().Execute(
            "INSERT INTO KshChanges (KshChng_Rcd, KshChng_KshRcd, KshChng_Portion, KshChng_KRK, KshChng_Dt) VALUES"
            " (4, 1, '12', 63, '2026-12-31')");
    }
    host::UiScript& Script() { return Host().windows().script(); }
    int Run(uint8_t isNew) {
        const int code = Call<routines::f_RunCertificateHeaderForm_>(isNew, int16_t{0});
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        return code;
    }
    std::vector<std::string> NumberingEnds() { return CallsOf("MALTORN.s_TermNmrBos_"); }
};

// Command 317 on the reason takes the reason picked in the dictionary of reasons; elsewhere, or
// without a pick, the reason stays as typed.
TEST_F(CertificateHeaderFormTest, TheReasonPickerFillsTheReasonWhenTheUserIsOnIt) {
    Database().Execute(
        "INSERT INTO SprF (SprF_Spr, SprF_Rcd, SprF_Txt) VALUES (202, 3, 'Перераспределение ассигнований'),"
        " (201, 3, 'Чужой словарь')");
    struct Case {
        const char* name;
        const char* focused;
        int32_t pick;
        const char* reason;
    } const cases[] = {
        {"picked", "reason", 3, "Перераспределение ассигнований"},
        {"nothing picked", "reason", 0, "Уточнение"},
        {"entry missing", "reason", 9, "Уточнение"},
        {"on the comment", "comment", 3, "Уточнение"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::RegisterFreeDictionaries(Host());  // a pick not taken is not left for the next case
        if (c.pick != 0) host::QueueFreeDictionaryChoice(c.pick);
        std::strcpy(State().certificate->reason, "Уточнение");
        Script().Type(c.focused, std::string(c.focused) == "reason" ? "Уточнение" : "").Press(317).Press(kCancel);
        EXPECT_EQ(Run(0), kCancel);
        EXPECT_EQ(std::string(State().certificate->reason), c.reason);
    }
}

TEST_F(CertificateHeaderFormTest, ANumberedKindNumbersANewCertificateWithTheHandleTheNumberingLeft) {
    Database().Execute("INSERT INTO NmrReg (NmrReg_Rcd, NmrReg_Table, NmrReg_Last) VALUES (7, 'KshChanges', 14)");
    *State().certificate = {};
    Script().Expect("number", "enabled").Press(kCancel);
    EXPECT_EQ(Run(1), kCancel);  // the first opening has no handle yet
    EXPECT_EQ(std::string(State().certificate->portion), "");

    *State().certificate = {};
    Script().Expect("number", "disabled").Expect("kind-of-funds", "enabled").Press(kCancel);
    EXPECT_EQ(Run(1), kCancel);
    const estimates::KshChangesRecord& c = *State().certificate;
    EXPECT_EQ(std::string(c.portion), "15");
    EXPECT_EQ(c.rcdNmr, 1);  // the number's record in the register, which gives it back
    EXPECT_EQ(Rows("SELECT NmrNum_Nmr, NmrNum_Free FROM NmrNum", 2), std::vector<std::string>{"15|1"})
        << "the cancelled certificate's number is given back";
    EXPECT_EQ(c.kshRcd, 1);
    EXPECT_EQ(c.krk, 63);
    EXPECT_EQ(c.mType, 0);
    EXPECT_EQ(c.cdDoc, 336);
    EXPECT_NE(c.rcd, 0);
}

TEST_F(CertificateHeaderFormTest, AKindNotNumberedLeavesTheNumberToTheUser) {
    for (int opening = 0; opening < 2; ++opening) {
        *State().certificate = {};
        Script().Expect("number", "enabled").Press(kCancel);
        Run(1);
        EXPECT_EQ(std::string(State().certificate->portion), "");
        EXPECT_EQ(State().certificate->rcdNmr, 0);
    }
}

TEST_F(CertificateHeaderFormTest, ARefusedConfirmationKeepsTheFormOpenUntilTheCertificateIsRight) {
    *State().certificate = {};
    State().header->kekv = 0;
    State().header->kKekv = 1;
    Script()
        .Type("number", "012")
        .Type("date", "31.12.2026")
        .Type("register-number", "1200")
        .Press(kOk)
        .Type("register-number", "5")
        .Press(kOk)
        .Type("number", "13")
        .Press(kOk);
    EXPECT_EQ(Run(1), kOk);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Ошибка | Номер реестра не должен превышать 999.",
                                                    "Внимание! | Уже существует!"}));
    EXPECT_EQ(State().certificate->mType, 1);  // an estimate of credits only
    EXPECT_EQ(NumberingEnds().back(), "MALTORN.s_TermNmrBos_(0)");
    EXPECT_EQ(Rows("SELECT Prt_Action, Prt_Type, Prt_Text FROM PrtLevel1", 3),
              std::vector<std::string>{"31|730|13 от 31.12.2026"});
}

TEST_F(CertificateHeaderFormTest, AnApprovedCertificateKeepsItsNumberAndDate) {
    estimates::KshChangesRecord& c = *State().certificate;
    c = {};
    c.rcd = 4;
    c.kshRcd = 1;
    c.stt = 1;
    // The user holds the plan-flags right (1) on estimates but not the state right (4).
    Database().Execute(
        "INSERT INTO UserOuObj (UsrObj_Type, UsrObj_Bp, UsrOu_Role, UsrOu_CdUsr, UsrObj_Rt) VALUES (6, 30, 0, " +
        std::to_string(Host().systemInfo().user) + ", 1)");
    Script()
        .Expect("number", "disabled")
        .Expect("date", "disabled")
        .Expect("kind-of-funds", "disabled")
        .Expect("reason", "enabled")
        .Expect("state", "disabled")
        .Press(kCancel);
    EXPECT_EQ(Run(0), kCancel);
    EXPECT_NE(c.dt, 0);  // an empty date becomes the server's at the close
    EXPECT_EQ(NumberingEnds().back(), "MALTORN.s_TermNmrBos_(1)");
}

}  // namespace
}  // namespace velta::test
