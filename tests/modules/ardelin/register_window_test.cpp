// The register window run as the host runs the module's task: the task state it starts from and
// writes back, the pages, the common commands and the repair at its close.
#include <algorithm>
#include <string>
#include <vector>

#include "ardelin_fixture.h"
#include "velta/abi/procs/jorval.h"

namespace velta::test {
namespace {

// Runs the register task from start to close and checks what it leaves behind. A test prepares the
// tables and, where it matters, the task state through StoreState, queues key presses and answers
// in Script, and calls RunRegister; then it reads the stored state, the transcript and the rows.
// The script must be complete before the run and ends with Close wherever the window opens.
// Several tests run the task repeatedly on one host, so they reset their rows, and clear the
// transcript where it is read.
constexpr int kDeleteLostGroups = 4;
constexpr int kDeleteLostLines = 911;

// Takes the place of JORVAL's f_CheckEnv_ and answers 0 to any argument, which the task takes as a
// missing environment.
int NoFinanceEnvironment(int) { return 0; }

TEST_F(ArdelinTest, TheStoredStateGivesTheObjectPeriodYearAndPage) {
    StartArdelin();
    SeedCommitment();  // accounting objects 5 and 6
    struct Case {
        const char* what;
        uint8_t initialised;
        int16_t orgUnit;
        uint16_t first, last;
        int16_t expectedOrgUnit;
        uint16_t expectedFirst, expectedLast;
        uint16_t year;
    };
    // A zero first date replaces the whole period by the year 2026, even when a last date is
    // stored, as the final case shows. Otherwise the period is kept and the year comes from its
    // last day: December 2025 to January 2026 gives 2026. The object survives only if it exists
    // and the initialised mark is 1; with mark 7, or with object 9 that was never seeded, it
    // becomes 0.
    const Case cases[] = {
        {"all zero", 0, 0, 0, 0, 0, Day(1, 1, 2026), Day(31, 12, 2026), 2026},
        {"a period in 2025", 1, 5, Day(3, 2, 2025), Day(27, 11, 2025), 5, Day(3, 2, 2025), Day(27, 11, 2025), 2025},
        {"a period across two years", 1, 5, Day(1, 12, 2025), Day(31, 1, 2026), 5, Day(1, 12, 2025), Day(31, 1, 2026),
         2026},
        {"no valid object yet", 7, 5, Day(3, 2, 2025), Day(27, 11, 2025), 0, Day(3, 2, 2025), Day(27, 11, 2025), 2025},
        {"an object that is gone", 1, 9, 0, Day(27, 11, 2025), 0, Day(1, 1, 2026), Day(31, 12, 2026), 2026},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RubTaskState state{};
        state.initialised = c.initialised;
        state.orgUnit = c.orgUnit;
        state.periodFirst = c.first;
        state.periodLast = c.last;
        StoreState(state);
        Host().transcript().Clear();
        Script().Close();
        EXPECT_EQ(RunRegister(), 1);
        const RubTaskState stored = StoredState();
        EXPECT_EQ(int{stored.orgUnit}, c.expectedOrgUnit);
        EXPECT_EQ(int{stored.periodFirst}, c.expectedFirst);
        EXPECT_EQ(int{stored.periodLast}, c.expectedLast);
        EXPECT_EQ(int{stored.year}, c.year);
        EXPECT_EQ(int{stored.initialised}, 1);
        // The stored page command was 0, so the window falls back to its first page and writes
        // that page's command back.
        EXPECT_EQ(int{stored.pageCommand}, 376);
        EXPECT_EQ(SelectedPages(), std::vector<std::string>{"window.SelectPage(0x2000001)"});
        EXPECT_EQ(Host().systemInfo().taskCode, kRegisterTask);
    }
}

TEST_F(ArdelinTest, ClosedOnThePaymentOrdersPageItOpensThereNextTime) {
    StartArdelin();
    Script().Press(379).Close();
    RunRegister();
    EXPECT_EQ(int{StoredState().pageCommand}, 379);
    // Without this the first run's page selections would still be listed, and the check below
    // expects exactly one.
    Host().transcript().Clear();
    Script().Close();
    RunRegister();
    EXPECT_EQ(SelectedPages(), std::vector<std::string>{"window.SelectPage(0x2000004)"});
}

TEST_F(ArdelinTest, ThePageCommandsSelectTheirPageAndAreKept) {
    StartArdelin();
    // The page the window opens on has its own item marked, and cannot be chosen again.
    const struct {
        int openOn;
        int command;
        const char* page;
    } cases[] = {{376, 377, "window.SelectPage(0x2000002)"},
                 {376, 378, "window.SelectPage(0x2000003)"},
                 {376, 379, "window.SelectPage(0x2000004)"},
                 {379, 376, "window.SelectPage(0x2000001)"}};
    // Commands 376 to 379 stand for pages 0x2000001 to 0x2000004 in that order. Command 376 is
    // tried from page 379, because a window that opens on the first page would not accept it.
    for (const auto& c : cases) {
        RubTaskState state{};
        state.pageCommand = c.openOn;
        StoreState(state);
        Host().transcript().Clear();
        Script().Press(c.command).Close();
        RunRegister();
        // The run first selects the page it opens on and then the one the command asks for, so the
        // last selection is the one that counts.
        EXPECT_EQ(SelectedPages().back(), c.page) << c.command;
        EXPECT_EQ(int{StoredState().pageCommand}, c.command);
    }
}

TEST_F(ArdelinTest, WithoutTheFinanceEnvironmentNoWindowOpensAndTheStateIsWrittenBackAsRead) {
    StartArdelin();
    // Has to come after StartArdelin, which brings up the host whose linker is changed, and before
    // the run that makes the check.
    Host().linker().HostModule("JORVAL").Replace<decl::jorval::f_CheckEnv_>(&NoFinanceEnvironment);
    RubTaskState state{};
    auto* bytes = reinterpret_cast<uint8_t*>(&state);
    // Gives the bytes a running pattern (1, 2, 3 and so on), so a field that is reset, dropped or
    // swapped on the way through the task shows up in the comparison.
    for (size_t i = 0; i < sizeof state; ++i) bytes[i] = static_cast<uint8_t>(i + 1);
    state.postingMode = 0x4B;  // the posting mode is its low byte; the others are written as 0
    StoreState(state);
    Host().transcript().Clear();
    // No Close is queued, because no window opens that could take it.
    EXPECT_EQ(RunRegister(), 1);
    const RubTaskState stored = StoredState();
    EXPECT_EQ(std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(&stored),
                                   reinterpret_cast<const uint8_t*>(&stored) + sizeof stored),
              std::vector<uint8_t>(bytes, bytes + sizeof state));
    // The state alone would not show that a window had opened, so the notes are searched for the
    // form's name as well.
    for (const std::string& note : Host().transcript().Texts(host::Transcript::Kind::Note))
        EXPECT_EQ(note.find("form FIN\\wRubD"), std::string::npos) << note;
}

TEST_F(ArdelinTest, CommandFourAsksAndDeletesOnlyThePaymentGroupsOfMissingBankDocuments) {
    StartArdelin();
    const struct {
        int answer;
        std::vector<std::string> groups;
    } cases[] = {{kEventNo, {"1|11", "2|12", "3|11"}}, {kEventOk, {"1|11", "3|11"}}};
    // Bank document 11 exists and 12 does not, so only group 2 is lost. Answering No keeps all
    // three groups; OK removes that one. The question appears either way.
    for (const auto& c : cases) {
        Database().Execute(
            "DELETE FROM RfoGrp; DELETE FROM BnkDocR;"
            "INSERT INTO BnkDocR (BnkDoc_Rcd) VALUES (11);"
            "INSERT INTO RfoGrp (RfoGrp_FinRcd, RfoGrp_BnkRcd) VALUES (1, 11), (2, 12), (3, 11)");
        Host().transcript().Clear();
        Script().Answer(c.answer).Press(kDeleteLostGroups).Close();
        RunRegister();
        EXPECT_EQ(Rows("SELECT RfoGrp_FinRcd, RfoGrp_BnkRcd FROM RfoGrp ORDER BY RfoGrp_FinRcd", 2), c.groups);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Внимание | Удалить группы фин обязательств,\r\nс "
                                                       "недействительными ссылками на платежные поручения?"});
    }
}

TEST_F(ArdelinTest, CommandNineElevenDeletesOnlyObligationLinesWhoseCommitmentOrObligationIsGone) {
    StartArdelin();
    SeedCommitment();
    Database().Execute(
        "INSERT INTO RubFin (RubFin_Rcd, RubFin_RecRcd) VALUES (200, 100);"
        "INSERT INTO RubFKEK (RubFKEK_Rcd, RubFKEK_RecRcd, RubFKEK_FinRcd) VALUES (1, 100, 200), (2, 999, 200),"
        " (3, 100, 999), (4, 999, 999)");
    Script().Press(kDeleteLostLines).Close();
    RunRegister();
    EXPECT_EQ(Rows("SELECT RubFKEK_Rcd FROM RubFKEK ORDER BY RubFKEK_Rcd", 1), std::vector<std::string>{"1"});
    // Unlike command 4, this one deletes without asking.
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ArdelinTest, ClosingGivesObligationLinesWithoutAnObjectTheirCommitmentsExceptOnServerTypeTwo) {
    StartArdelin();
    SeedCommitment();  // commitment 100 of accounting object 5
    const struct {
        uint32_t serverType;
        std::vector<std::string> objects;
    } cases[] = {{1, {"1|5", "2|7"}}, {2, {"1|0", "2|7"}}};
    for (const auto& c : cases) {
        Host().systemInfo().serverType = c.serverType;
        Database().Execute(
            "DELETE FROM RubFKEK;"
            "INSERT INTO RubFKEK (RubFKEK_Rcd, RubFKEK_RecRcd, RubFKEK_RcdOU) VALUES (1, 100, 0), (2, 100, 7)");
        Script().Close();
        RunRegister();
        EXPECT_EQ(Rows("SELECT RubFKEK_Rcd, RubFKEK_RcdOU FROM RubFKEK ORDER BY RubFKEK_Rcd", 2), c.objects)
            << "server type " << c.serverType;
    }
}

// Counterparty requisites are filled when a developer opens the window; open note dates are
// repaired on closing as well.
TEST_F(ArdelinTest, TheWindowRepairsObligationsOnOpeningForADeveloperAndOnClosing) {
    StartArdelin();
    // The obligation will find its code K1 through partner record 1, and its date through the line
    // that points to obligation 1. These rows are inserted once, as the loop below replaces only
    // RubFin.
    Database().Execute(
        "INSERT INTO PtnRk (Ptn_Rcd, Ptn_Cd, Ptn_CdOKPO, Ptn_RepNm) VALUES (1, 'K1', '12345678', 'Контрагент');"
        "INSERT INTO RubFKEK (RubFKEK_Rcd, RubFKEK_FinRcd, RubFKEK_Date) VALUES (1, 1, '2026-02-09')");
    for (const uint8_t developer : {0, 1}) {
        SCOPED_TRACE(developer);
        // Both repairs have work in each round: the code is empty and 1876-12-31 counts as an open
        // date. For a developer both are filled in, otherwise only the date.
        Database().Execute(
            "DELETE FROM RubFin; INSERT INTO RubFin (RubFin_Rcd, RubFin_PtnRcd, RubFin_PtnCd, RubFin_Date) VALUES "
            "(1, 1, '', '1876-12-31')");
        Host().systemInfo().developer = developer;
        Script().Close();
        RunRegister();
        EXPECT_EQ(Rows("SELECT RubFin_PtnCd, RubFin_Date FROM RubFin", 2),
                  std::vector<std::string>{developer == 1 ? "K1|2026-02-09" : "|2026-02-09"});
    }
}

TEST_F(ArdelinTest, CommandNineteenHundredThreeRunsTheSettingsDialogThenPostsItsFollowUp) {
    StartArdelin();
    // Esc leaves the settings dialog and Close then ends the window. The follow-up command is
    // posted even though the dialog was left by Esc.
    Script().Press(1903).Expect("journal", "enabled").Press(kEventEsc).Close();
    RunRegister();
    // An empty script proves that the dialog did open, since otherwise its steps would be left
    // over.
    EXPECT_TRUE(Script().Empty());
    const std::vector<std::string> calls = Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "window.PostCommand(351)"), calls.end());
}

TEST_F(ArdelinTest, CommandNineFourteenOnTheObligationsPageRepairsTheGroupSumsOnlyWhenTheUserAgrees) {
    StartArdelin();
    RubTaskState state{};
    // Command 914 is tried on the obligations page, so the window has to open there.
    state.pageCommand = 378;
    StoreState(state);
    Database().Execute("INSERT INTO BnkDocR (BnkDoc_Rcd, BnkDoc_CdDoc) VALUES (50, 1)");
    // The group holds 100 for article 40 while bank document 50 paid 300 for it. OK raises the
    // group to 300.00 and No leaves 100.00. Only obligation 7 uses this document, so the exception
    // for payment orders shared by several obligations does not apply.
    for (const int answer : {kEventNo, kEventOk}) {
        SCOPED_TRACE(answer);
        Database().Execute(
            "DELETE FROM RfoGrp; DELETE FROM FDocSPay;"
            "INSERT INTO RfoGrp (RfoGrp_FinRcd, RfoGrp_BnkRcd, RfoGrp_ArtRcd, RfoGrp_AnlRcd, RfoGrp_Sm, RfoGrp_Rcd) "
            "VALUES (7, 50, 40, 0, 100, 0);"
            "INSERT INTO FDocSPay (FDocSPay_CdDoc, FDocSPay_Rcd, FDocSPay_Art, FDocSPay_CdSpr, FDocSPay_Sm) VALUES "
            "(1, 50, 40, 0, 300)");
        Host().transcript().Clear();
        Script().Answer(answer).Press(914).Close();
        RunRegister();
        EXPECT_EQ(Rows("SELECT RfoGrp_Sm FROM RfoGrp", 1),
                  std::vector<std::string>{answer == kEventOk ? "300.00" : "100.00"});
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Внимание | Выполнить доктор, который уравняет суммы оплаты по "
                                                       "шифрам в ПП и ФО(за исключением тех ПП которые используются в "
                                                       "нескольких ФО)?"});
        const std::vector<std::string> calls = Calls();
        // The follow-up is posted exactly once after a repair and not at all after a refusal.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "window.PostCommand(351)"), answer == kEventOk ? 1 : 0);
    }
}

}  // namespace
}  // namespace velta::test
