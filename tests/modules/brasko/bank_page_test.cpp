// The bank-documents page of the obligation form (grid 0x9000002): the obligation's payments with
// their total and its closed state, and the page's commands that unlink, delete and open a payment.
#include "brasko_fixture.h"
#include "child_process.h"
#include "core/linker.h"
#include "peldor/postings.h"
#include "velta/abi/procs/maltorn_tables.h"
#include "velta/abi/procs/norgai.h"
#include "velta/abi/procs/weskas.h"

namespace velta::test {
namespace {

using storage::testing::Channel;
using storage::testing::ChildProcess;

constexpr int kUnlink = 322, kOpen = 318, kRowStyle = 60480;
constexpr int kYes = kEventOk, kNo = kEventNo;

const std::string kUnlinkQuestion = "Сообщение | Удалить связь платежного документа с фин. обязательством?";
const std::string kDeleteQuestion = "Сообщение | Удалить платежный документ?";
const std::string kSumQuestion = "Внимание! | Удалить сумму разноски Фин.Об. из платежного документа?";

// The payments' amounts as the bank-document module would recount them: recorded only.
std::vector<std::string> g_recounts;
int RecountPayment(int32_t payment, int mode) {
    g_recounts.push_back(std::to_string(payment) + "/" + std::to_string(mode));
    return 1;
}

class BankPageTest : public BraskoTest {
protected:
    void SetUp() override { StartWith(1); }
    void StartWith(uint8_t language) {
        g_recounts.clear();
        Start(language);
        Host().linker().HostModule("WESKAS").Replace<decl::weskas::f_BankDocChangeSm_>(RecountPayment);
        SeedCommitment();
        SeedObligation(7, Day(2, 3, 2026), 4, {{20, 40, 400 * kMicro}});
        SeedObligation(8, Day(2, 3, 2026), 5, {{21, 40, 100 * kMicro}});
    }
    // A payment document of journal 3 dated 5 March 2026, linked as given.
    void SeedPayment(int rcd, int link, int linked, const std::string& sum, int status = 1, int site = 0) {
        Database().Execute(
            "INSERT INTO BnkDocR (BnkDoc_Rcd, BnkDoc_CdDoc, BnkDoc_DocLnk2, BnkDoc_RcdLnk2, BnkDoc_Stt, "
            "BnkDoc_KPKVK, BnkDoc_JrnRcd, BnkDoc_DocNmr, BnkDoc_DocDat, BnkDoc_Sm, BnkDoc_CdSte) VALUES (" +
            std::to_string(rcd) + ", 1, " + std::to_string(link) + ", " + std::to_string(linked) + ", " +
            std::to_string(status) + ", 0, 3, 'П-" + std::to_string(rcd) + "', '2026-03-05', " + sum + ", " +
            std::to_string(site) + ")");
    }
    // A group payment's share of an obligation's KEKV 2210, with the payment's own KEKV row.
    void SeedGroupShare(int obligation, int payment, const std::string& sum) {
        Database().Execute(
            "INSERT INTO RfoGrp (RfoGrp_FinRcd, RfoGrp_BnkRcd, RfoGrp_ArtRcd, RfoGrp_AnlRcd, RfoGrp_Sm, "
            "RfoGrp_Rcd) VALUES (" +
            std::to_string(obligation) + ", " + std::to_string(payment) + ", 40, 0, " + sum + ", 0)");
    }
    void SeedPaymentKekv(int payment, const std::string& sum) {
        Database().Execute(
            "INSERT INTO FDocSPay (FDocSPay_CdDoc, FDocSPay_Rcd, FDocSPay_Art, FDocSPay_CdSpr, FDocSPay_Sm) VALUES "
            "(1, " +
            std::to_string(payment) + ", 40, 0, " + sum + ")");
    }
    void SetState(int state) {
        Database().Execute("UPDATE RubFin SET RubFin_Stt = " + std::to_string(state) + " WHERE RubFin_Rcd = 7");
    }

    // Obligation 7 edited (mode 1) or viewed (mode 0) on the bank page with the list's row picked;
    // the script's commands follow, then the editor is left.
    void OnRow(int row, const std::function<void(host::UiScript&)>& commands, uint8_t mode = 1) {
        commands(Script().Page("bank-page").Select("bank", row));
        Script().Press(kEventEsc);
        Call<brasko::f_RubFinEdtDoc_>(7, 0, mode, nullptr);
        EXPECT_TRUE(Script().Empty());
    }

    int64_t Total() {
        auto* field = static_cast<MeroFD*>(Host().platform().dictionaries().Find("sRub_DcSm0"));
        return *static_cast<int64_t*>(field->storage);
    }
    std::vector<std::string> States() { return Rows("SELECT RubFin_Rcd, RubFin_Stt FROM RubFin ORDER BY 1", 2); }
    std::vector<std::string> Links() {
        return Rows("SELECT BnkDoc_Rcd, BnkDoc_DocLnk2, BnkDoc_RcdLnk2 FROM BnkDocR ORDER BY 1", 3);
    }
    std::vector<std::string> Groups() {
        return Rows("SELECT RfoGrp_FinRcd, RfoGrp_BnkRcd, RfoGrp_Sm FROM RfoGrp ORDER BY 1, 2", 3);
    }
    std::vector<std::string> PaymentKekv() {
        return Rows("SELECT FDocSPay_Rcd, FDocSPay_Sm FROM FDocSPay ORDER BY 1", 2);
    }
};

// 250.00 paid singly and 75.00 through the group count; a payment of another obligation or of
// another site does not. Unlinking a third payment leaves the obligation closed.
TEST_F(BankPageTest, ThePaymentsOfTheObligationMakeItsTotalAndCloseIt) {
    SeedPayment(500, 311, 7, "250");
    SeedPayment(501, 525, 0, "75");
    SeedGroupShare(7, 501, "75");
    SeedPayment(502, 311, 7, "10");
    SeedPayment(503, 311, 8, "40");
    SeedPayment(504, 311, 7, "60", 1, 3);
    OnRow(3, [](host::UiScript& s) { s.Answer(kYes).Answer(kNo).Press(kUnlink); });
    EXPECT_EQ(Total(), 325 * kMicro);
    EXPECT_EQ(States(), (std::vector<std::string>{"7|1", "8|0"}));
    EXPECT_EQ(Links(), (std::vector<std::string>{"500|311|7", "501|525|0", "502|0|0", "503|311|8", "504|311|7"}));
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kUnlinkQuestion, kDeleteQuestion}));
}

// In a multi-site installation the site's own payments are listed.
TEST_F(BankPageTest, InAMultiSiteInstallationTheSitesPaymentsAreListed) {
    SeedPayment(500, 311, 7, "250");
    SeedPayment(504, 311, 7, "60", 1, 3);
    Host().systemInfo().multiSite = 1;
    Host().systemInfo().site = 3;
    OnRow(1, [](host::UiScript& s) { s.Press(7776); });
    EXPECT_EQ(Total(), 60 * kMicro);
}

TEST_F(BankPageTest, APostedPaymentIsNeverUnlinked) {
    struct Case {
        uint8_t language;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {1, {kUnlinkQuestion, "Внимание! | Документ проведен в ГК, удаление запрещено!"}},
        {2,
         {"Повідомлення | Видалити зв'язок платіжного документа з фін. зобов'язанням?",
          "Увага! | Документ проведений в ГК, видалення заборонено!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        TearDown();
        StartWith(c.language);
        SeedPayment(500, 311, 7, "250");
        Host().postings().SetDocState(801, 500, 2);
        OnRow(1, [](host::UiScript& s) { s.Answer(kYes).Press(kUnlink); });
        EXPECT_EQ(Links(), std::vector<std::string>{"500|311|7"});
        EXPECT_EQ(BoxTexts(), c.boxes);
    }
}

// Each way of unlinking the obligation's only payment: the state goes back to 0 and deletion is
// offered once, unless the payment still pays another obligation.
TEST_F(BankPageTest, UnlinkingTheOnlyPaymentReopensTheObligation) {
    struct Case {
        const char* name;
        std::function<void()> seed;
        std::vector<int> answers;  // after the unlink question's yes
        std::vector<std::string> links, groups, kekv, boxes, recounts;
        std::vector<std::string> states;
    };
    const std::vector<std::string> reopened = {"7|0", "8|0"};
    const Case cases[] = {
        {"single, kept",
         [this] { SeedPayment(500, 311, 7, "250"); },
         {kNo},
         {"500|0|0"},
         {},
         {},
         {kUnlinkQuestion, kDeleteQuestion},
         {},
         reopened},
        {"single, deleted",
         [this] { SeedPayment(500, 311, 7, "250"); },
         {kYes},
         {},
         {},
         {},
         {kUnlinkQuestion, kDeleteQuestion},
         {},
         reopened},
        {"group, kept with its sum",
         [this] {
             SeedPayment(500, 525, 0, "75");
             SeedGroupShare(7, 500, "75");
             SeedPaymentKekv(500, "75");
         },
         {kNo, kNo},
         {"500|0|0"},
         {},
         {"500|75.00"},
         {kUnlinkQuestion, kDeleteQuestion, kSumQuestion},
         {},
         reopened},
        {"group, deleted",
         [this] {
             SeedPayment(500, 525, 0, "75");
             SeedGroupShare(7, 500, "75");
             SeedPaymentKekv(500, "75");
         },
         {kYes},
         {},
         {},
         {},
         {kUnlinkQuestion, kDeleteQuestion},
         {},
         reopened},
        {"group paying another obligation, its sum taken away",
         [this] {
             SeedPayment(500, 525, 0, "100");
             SeedGroupShare(7, 500, "75");
             SeedGroupShare(8, 500, "25");
             SeedPaymentKekv(500, "100");
         },
         {kYes},
         {"500|525|0"},
         {"8|500|25.00"},
         {"500|25.00"},
         {kUnlinkQuestion, kSumQuestion},
         {"500/0"},
         reopened},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.seed();
        SetState(1);
        OnRow(1, [&](host::UiScript& s) {
            s.Answer(kYes);
            for (int answer : c.answers) s.Answer(answer);
            s.Press(kUnlink);
        });
        EXPECT_EQ(Links(), c.links);
        EXPECT_EQ(Groups(), c.groups);
        EXPECT_EQ(PaymentKekv(), c.kekv);
        EXPECT_EQ(BoxTexts(), c.boxes);
        EXPECT_EQ(g_recounts, c.recounts);
        EXPECT_EQ(States(), c.states);
        EXPECT_EQ(Total(), 0);
    }
}

// The header of a closed obligation is locked when the form activates; unlinking its only payment reopens it and
// unlocks the header at once, a payment left in the list keeps it locked.
TEST_F(BankPageTest, TheHeaderUnlocksWhenUnlinkingReopensTheObligation) {
    struct Case {
        const char* name;
        int payments;
        const char* header;  // after the unlink
    };
    for (const Case& c : {Case{"the only payment", 1, "enabled"}, Case{"one of two", 2, "disabled"}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        for (int i = 0; i < c.payments; ++i) SeedPayment(500 + i, 311, 7, "100");
        SetState(1);
        OnRow(1, [&](host::UiScript& s) {
            s.Press(kEventFocusEntered).Expect("date", "disabled").Answer(kYes).Answer(kNo).Press(kUnlink);
            s.Expect("date", c.header);
        });
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
    }
}

// A statement that fails in the middle of an unlink leaves every row as it was, and says so.
TEST_F(BankPageTest, AFailedUnlinkChangesNothing) {
    SeedPayment(500, 525, 0, "100");
    SeedGroupShare(7, 500, "75");
    SeedGroupShare(8, 500, "25");
    SeedPaymentKekv(500, "100");
    Database().Execute(
        "CREATE TRIGGER root.refuse_group_delete BEFORE DELETE ON RfoGrp BEGIN SELECT RAISE(ABORT, 'refused'); END");
    OnRow(1, [](host::UiScript& s) { s.Answer(kYes).Answer(kYes).Press(kUnlink); });
    EXPECT_EQ(Links(), std::vector<std::string>{"500|525|0"});
    EXPECT_EQ(Groups(), (std::vector<std::string>{"7|500|75.00", "8|500|25.00"}));
    EXPECT_EQ(PaymentKekv(), std::vector<std::string>{"500|100.00"});
    const std::vector<std::string> boxes = BoxTexts();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "Внимание! | Изменения не были сохранены!");
}

// The payment editor as a probe: whether obligation 7 is still locked when it opens.
std::vector<int> g_obligationLocked;
int ProbeObligationLock(int32_t, int, decl::norgai::BnkDocOpenRequest*) {
    TableDescr rubFin = ob::g_rubFinTable;
    rubFin.openTable = nullptr;
    auto* host = host::Host::Current();
    host->platform().baseService().Open(&rubFin, 2);
    auto test = reinterpret_cast<decl::maltorn::s_TestLockRecordAbsPrm_::Signature*>(
        host->linker().Find("MALTORN", "s_TestLockRecordAbsPrm_"));
    g_obligationLocked.push_back(test(&rubFin, 7, "probe", 1));
    host->platform().baseService().Close(&rubFin);
    return 1;
}

// The closed state changes alone: the header the user has not saved stays unsaved, and the
// editor keeps the obligation locked.
TEST_F(BankPageTest, TheClosedStateIsWrittenAlone) {
    SeedPayment(500, 311, 7, "250");
    SeedPayment(502, 311, 7, "10");
    OnRow(2, [](host::UiScript& s) {
        s.Type("registration", "Р-изменен").Page("bank-page").Select("bank", 2);
        s.Answer(kYes).Answer(kNo).Press(kUnlink).Answer(kNo);
    });
    EXPECT_EQ(States(), (std::vector<std::string>{"7|1", "8|0"}));
    EXPECT_EQ(Rows("SELECT RubFin_RegNum FROM RubFin WHERE RubFin_Rcd = 7", 1), std::vector<std::string>{"Р-7"});

    TearDown();
    SetUp();
    g_obligationLocked.clear();
    Host().linker().HostModule("NORGAI").Replace<decl::norgai::f_LoadBankDoc_>(ProbeObligationLock);
    SeedPayment(500, 311, 7, "250");
    SeedPayment(502, 311, 7, "10");
    OnRow(2, [](host::UiScript& s) { s.Answer(kYes).Answer(kNo).Press(kUnlink).Select("bank", 1).Press(kOpen); });
    EXPECT_EQ(States(), (std::vector<std::string>{"7|1", "8|0"}));
    EXPECT_EQ(g_obligationLocked, std::vector<int>{1});
}

enum Signal : int64_t { kSeeded = 1, kDone = 2 };

// Station 2 holds the payment row's lock until the parent is done.
int HoldPaymentAsStation2(host::HostConfig config, const Channel& parent) {
    config.station = 2;
    parent.Receive();  // seeded
    host::Host host(config);
    if (host.tables().Open(&ob::g_bnkDocRTable, 2) != 1) return 1;
    auto lock = reinterpret_cast<decl::maltorn::s_LockRecordAbsPrm_::Signature*>(
        host.linker().Find("MALTORN", "s_LockRecordAbsPrm_"));
    parent.Send(lock(&ob::g_bnkDocRTable, 500, "station 2", 1));
    parent.Receive();
    return 0;
}

// A payment another station has locked keeps its links, and no deletion is offered.
TEST_F(BankPageTest, APaymentLockedByAnotherStationStaysLinked) {
    host::HostConfig station2Config = TestConfig();
    station2Config.moduleDir = BinaryDir() / "modules";
    TearDown();
    ChildProcess station2(
        [config = station2Config](const Channel& parent) { return HoldPaymentAsStation2(config, parent); });
    SetUp();
    SeedPayment(500, 311, 7, "250");
    SetState(1);
    station2.channel().Send(kSeeded);
    ASSERT_EQ(station2.channel().Receive(), 1);

    OnRow(1, [](host::UiScript& s) { s.Answer(kYes).Press(kUnlink); });
    EXPECT_EQ(Links(), std::vector<std::string>{"500|311|7"});
    EXPECT_EQ(States(), (std::vector<std::string>{"7|1", "8|0"}));
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                              kUnlinkQuestion, "Блокировка | Запись таблицы BnkDocR занята другим пользователем"}));
    station2.channel().Send(kDone);
    EXPECT_EQ(station2.Wait(), 0);
}

// Without the journal's right the command ends before it asks or changes anything; a view-only run
// and a payment without status offer no unlink.
TEST_F(BankPageTest, TheCommandsNeedTheirJournalRightAndAnEditableRun) {
    struct Case {
        const char* name;
        const char* deny;  // journal 3's action refused, or empty
        int status;
        uint8_t mode;
        int command;
        size_t editorRuns;
    };
    const Case cases[] = {
        {"unlink without the right", "2", 1, 1, kUnlink, 0},
        {"unlink without status", "", 0, 1, kUnlink, 0},
        {"unlink when viewing", "", 1, 0, kUnlink, 0},
        {"open without the right", "1", 1, 1, kOpen, 0},
        {"open", "2", 1, 1, kOpen, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        SeedPayment(500, 311, 7, "250", c.status);
        if (*c.deny != '\0') Database().Execute(std::string("INSERT INTO JRDeny VALUES (1, 3, ") + c.deny + ")");
        OnRow(
            1, [&](host::UiScript& s) { s.Press(c.command); }, c.mode);
        EXPECT_EQ(Links(), std::vector<std::string>{"500|311|7"});
        EXPECT_TRUE(BoxTexts().empty());
        EXPECT_EQ(CallsOf("NORGAI.f_LoadBankDoc_").size(), c.editorRuns);
    }
}

// The payment editor opens editable in an editable run and view-only otherwise; what the user saves
// there is listed afterwards.
TEST_F(BankPageTest, OpeningAPaymentShowsWhatItsEditorSaved) {
    struct Case {
        uint8_t mode;
        std::string call;
        int64_t total;
    };
    const Case cases[] = {
        {1, "NORGAI.f_LoadBankDoc_(500, 1, code 1 journal 3)", 300 * kMicro},
        {0, "NORGAI.f_LoadBankDoc_(500, 2, code 1 journal 3)", 250 * kMicro},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        SeedPayment(500, 311, 7, "250");
        Database().Execute("INSERT INTO BnkDocEdit (BnkEdit_Rcd, BnkEdit_Sm) VALUES (500, 300)");
        OnRow(
            1, [](host::UiScript& s) { s.Press(kOpen); }, c.mode);
        EXPECT_EQ(CallsOf("NORGAI.f_LoadBankDoc_"), std::vector<std::string>{c.call});
        EXPECT_EQ(Total(), c.total);
    }
}

// Another module that links a payment while the editor runs has the list refreshed by name.
std::vector<int64_t> g_totals;
int LinkAnotherPayment(int32_t, int, decl::norgai::BnkDocOpenRequest*) {
    auto* host = host::Host::Current();
    host->tables().Catalogue().WorkConnection().Execute(
        "INSERT INTO BnkDocR (BnkDoc_Rcd, BnkDoc_DocLnk2, BnkDoc_RcdLnk2, BnkDoc_Stt, BnkDoc_Sm, BnkDoc_CdSte) "
        "VALUES (503, 311, 7, 1, 40, 0)");
    reinterpret_cast<brasko::f_SetBnkDocLst_::Signature*>(host->linker().Find("Brasko", "f_SetBnkDocLst_"))();
    auto* total = static_cast<MeroFD*>(host->platform().dictionaries().Find("sRub_DcSm0"));
    g_totals.push_back(*static_cast<int64_t*>(total->storage));
    return 1;
}

TEST_F(BankPageTest, AnotherModuleRefreshesTheListByName) {
    g_totals.clear();
    Host().linker().HostModule("NORGAI").Replace<decl::norgai::f_LoadBankDoc_>(LinkAnotherPayment);
    SeedPayment(500, 311, 7, "250");
    OnRow(1, [](host::UiScript& s) { s.Press(kOpen); });
    EXPECT_EQ(g_totals, std::vector<int64_t>{290 * kMicro});
}

// Posted payments are drawn as such, payments without status as inactive.
TEST_F(BankPageTest, TheRowStyleShowsPostedAndInactivePayments) {
    SeedPayment(500, 311, 7, "10");
    SeedPayment(501, 311, 7, "20", 0);
    SeedPayment(502, 311, 7, "30");
    Host().postings().SetDocState(801, 500, 2);
    OnRow(1, [](host::UiScript& s) {
        s.Press(kRowStyle).Select("bank", 2).Press(kRowStyle).Select("bank", 3).Press(kRowStyle);
    });
    const std::string style = "KAVUNE.s_SetRecordStyle_(0, 150994946, ";  // grid 0x9000002
    EXPECT_EQ(CallsOf("KAVUNE.s_SetRecordStyle_"),
              (std::vector<std::string>{style + "516)", style + "514)", style + "1)"}));
}

}  // namespace
}  // namespace velta::test
