// A new payment document from the bank page of the obligation form: the journal chosen in the dialog
// "FIN\wDocSelJrn", the payment the bank-document module creates from the request, and its editor.
#include "brasko_fixture.h"
#include "core/linker.h"
#include "refused_writes.h"
#include "velta/abi/procs/quentar.h"

namespace velta::test {
namespace {
constexpr uint32_t kInt32Setting = 0x13;

class BankPaymentTest : public BraskoTest {
protected:
    void SetUp() override {
        Start();
        SeedCommitment();
        SeedObligation(7, Day(2, 3, 2026), 4, {{20, 40, 400 * kMicro}});
        // Journals of bank payments (business process 6, document code 1): two of organisation 5, one
        // of organisation 6, and one of another document code.
        Database().Execute(
            "INSERT INTO JR (JR_Rcd, JR_CdBpr, JR_CdDoc, JR_Ou, JR_Nm) VALUES (3, 6, 1, 5, 'Банк 1'), "
            "(4, 6, 1, 5, 'Банк 2'), (9, 6, 1, 6, 'Банк филиала'), (11, 6, 2, 5, 'Касса')");
    }
    void Settings(int32_t journal, int32_t lastJournal) {
        SaveSettings({{"sRub_DcJrnRcd", kInt32Setting, journal}, {"sRub_DcJrnRcdLV", kInt32Setting, lastJournal}});
    }
    // The user's preset journal for new payments (task 301, the word at byte 4).
    void Preset(int16_t journal) {
        uint8_t state[7] = {0, 0, 0, 0, static_cast<uint8_t>(journal), static_cast<uint8_t>(journal >> 8), 0};
        Call<decl::quentar::s_LoadSaveTaskStt_>(1, 2, uint32_t{1}, uint32_t{301}, static_cast<void*>(state),
                                                uint32_t{sizeof state});
    }
    // Obligation 7 edited: a new payment with the dialog's script, then the editor is left.
    void NewPayment(const std::function<void(host::UiScript&)>& dialog) {
        dialog(Script().Page("bank-page").Select("bank", 1).Press(kEventInsertRequest));
        Script().Press(kEventEsc);
        Call<brasko::f_RubFinEdtDoc_>(7, 0, uint8_t{1}, nullptr);
        EXPECT_TRUE(Script().Empty());
    }
    std::vector<std::string> Payments() {
        return Rows("SELECT BnkDoc_DocLnk2, BnkDoc_JrnRcd, BnkDoc_Sm FROM BnkDocR ORDER BY BnkDoc_Rcd", 3);
    }
    int32_t LastJournal() {
        obligations::ObligationCargo cargo{};
        Call<brasko::s_LoadBAcCargoFinOb_>(&cargo, int32_t{0});
        return cargo.lastJournal;
    }
};

// The journal proposed, the journal the payment gets, and the last journal the settings keep.
TEST_F(BankPaymentTest, TheJournalOfANewPayment) {
    struct Case {
        const char* name;
        int32_t settingsJournal, lastJournal;
        int16_t preset;
        std::function<void(host::UiScript&)> dialog;
        std::vector<std::string> payments;
        int32_t keptLast;
    };
    const auto ok = [](host::UiScript& s) { s.Expect("ok", "enabled").Press(kEventOk); };
    const Case cases[] = {
        {"the last one chosen", 9, 4, 0, ok, {"525|4|400.00"}, 4},
        {"the last one chosen is another organisation's: the first of the kind", 9, 9, 0, ok, {"525|3|400.00"}, 9},
        {"none of the kind: the settings' journal", 9, 0, 0, ok, {"525|9|400.00"}, 0},
        {"no journal at all: nothing to choose",
         0,
         0,
         0,
         [](host::UiScript& s) { s.Expect("ok", "disabled").Press(kEventCancel); },
         {},
         0},
        {"another one picked is remembered",
         9,
         4,
         0,
         [](host::UiScript& s) { s.Pick("journal", "Банк 1").Press(kEventOk); },
         {"525|3|400.00"},
         3},
        {"the user's preset, not remembered", 9, 3, 4, ok, {"525|4|400.00"}, 3},
        {"left without OK", 9, 4, 0, [](host::UiScript& s) { s.Press(kEventCancel); }, {}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (std::string(c.name).starts_with("none")) Database().Execute("DELETE FROM JR WHERE JR_Ou = 5");
        if (std::string(c.name).starts_with("no journal")) Database().Execute("DELETE FROM JR");
        Settings(c.settingsJournal, c.lastJournal);
        if (c.preset != 0) Preset(c.preset);
        NewPayment(c.dialog);
        EXPECT_EQ(Payments(), c.payments);
        EXPECT_EQ(LastJournal(), c.keptLast);
        EXPECT_EQ(CallsOf("NORGAI.f_LoadBankDoc_").size(), c.payments.size());
    }
}

// The form's journal dialog sets the user's preset journal of new payments; one cleared there leaves
// them the journal proposed.
TEST_F(BankPaymentTest, TheFormsJournalDialogSetsThePresetOfNewPayments) {
    constexpr int kJournalDialog = 1903, kClear = 32;
    struct Case {
        const char* name;
        int16_t preset;  // before the dialog
        std::function<void(host::UiScript&)> dialog;
        uint16_t kept;  // the preset after it
        std::vector<std::string> payments;
    };
    const Case cases[] = {
        {"picked with OK",
         0,
         [](host::UiScript& s) { s.Pick("journal", "Банк 2").Press(kEventOk); },
         4,
         {"525|4|400.00"}},
        {"picked with Enter",
         0,
         [](host::UiScript& s) { s.Pick("journal", "Банк 2").Press(kEventEnter); },
         4,
         {"525|4|400.00"}},
        {"cleared",
         4,
         [](host::UiScript& s) { s.Type("journal", "").Press(kClear).Press(kEventOk); },
         0xFFFF,
         {"525|3|400.00"}},
        {"left with Esc",
         4,
         [](host::UiScript& s) { s.Pick("journal", "Банк 1").Press(kEventEsc); },
         4,
         {"525|4|400.00"}},
    };
    const auto ok = [](host::UiScript& s) { s.Press(kEventOk); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Settings(9, 3);
        if (c.preset != 0) Preset(c.preset);
        c.dialog(Script().Press(kJournalDialog));
        NewPayment(ok);
        uint8_t state[7] = {};
        Call<decl::quentar::s_LoadSaveTaskStt_>(0, 2, uint32_t{1}, uint32_t{301}, static_cast<void*>(state),
                                                uint32_t{sizeof state});
        EXPECT_EQ(state[4] | (state[5] << 8), c.kept);
        EXPECT_EQ(Payments(), c.payments);
    }
}

// OK stays refused while the user may not choose the journal.
TEST_F(BankPaymentTest, AJournalTheUserMayNotChooseIsRefused) {
    Settings(9, 4);
    Database().Execute("INSERT INTO JRDeny (JRDeny_Jrn, JRDeny_Action) VALUES (4, 0)");
    NewPayment([](host::UiScript& s) { s.Press(kEventOk).Pick("journal", "Банк 1").Press(kEventOk); });
    EXPECT_EQ(Payments(), std::vector<std::string>{"525|3|400.00"});
}

// The amount proposed is what the obligation still needs paid, never less than nothing.
TEST_F(BankPaymentTest, TheNewPaymentsAmountIsTheUnpaidRest) {
    struct Case {
        const char* paid;
        std::string amount;
    };
    for (const Case& c : {Case{"150", "250.00"}, Case{"450", "0.00"}}) {
        SCOPED_TRACE(c.paid);
        TearDown();
        SetUp();
        Settings(9, 4);
        Database().Execute(
            std::string("INSERT INTO BnkDocR (BnkDoc_Rcd, BnkDoc_CdDoc, BnkDoc_DocLnk2, BnkDoc_RcdLnk2, "
                        "BnkDoc_Stt, BnkDoc_JrnRcd, BnkDoc_Sm, BnkDoc_CdSte) VALUES (500, 1, 311, 7, 1, 3, ") +
            c.paid + ", 0)");
        NewPayment([](host::UiScript& s) { s.Press(kEventOk); });
        EXPECT_EQ(Rows("SELECT BnkDoc_Sm FROM BnkDocR WHERE BnkDoc_Rcd <> 500", 1), std::vector<std::string>{c.amount});
    }
}

// The new payment carries the obligation's KEKV and group rows, so the list shows it and the
// obligation is closed with its header locked; a refused group row takes the payment back.
TEST_F(BankPaymentTest, ANewPaymentJoinsTheObligationsGroup) {
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "group rows refused" : "written");
        TearDown();
        SetUp();
        Settings(9, 4);
        if (refused) RefuseWrites(Database(), "RfoGrp", "INSERT");
        NewPayment([&](host::UiScript& s) { s.Press(kEventOk).Expect("date", refused ? "enabled" : "disabled"); });
        const auto none = std::vector<std::string>{};
        EXPECT_EQ(Payments(), (refused ? none : std::vector<std::string>{"525|4|400.00"}));
        EXPECT_EQ(Rows("SELECT FDocSPay_CdDoc, FDocSPay_Art, FDocSPay_Sm FROM FDocSPay", 3),
                  (refused ? none : std::vector<std::string>{"1|40|400.00"}));
        EXPECT_EQ(Rows("SELECT RfoGrp_FinRcd, RfoGrp_ArtRcd, RfoGrp_Sm FROM RfoGrp", 3),
                  (refused ? none : std::vector<std::string>{"7|40|400.00"}));
        EXPECT_EQ(Rows("SELECT RubFin_Stt FROM RubFin WHERE RubFin_Rcd = 7", 1),
                  std::vector<std::string>{refused ? "0" : "1"});
    }
}

// A write that fails after the payment was created takes the payment back, and no editor opens.
TEST_F(BankPaymentTest, AFailedWriteCreatesNoPayment) {
    Settings(9, 4);
    Database().Execute(
        "UPDATE RubFin SET RubFin_IFNRcd = 12;"
        "CREATE TRIGGER refuse_source BEFORE UPDATE OF BnkDoc_KPKVK ON BnkDocR BEGIN SELECT RAISE(ABORT, 'refused'); "
        "END");
    NewPayment([](host::UiScript& s) { s.Press(kEventOk); });
    EXPECT_TRUE(Payments().empty());
    EXPECT_TRUE(CallsOf("NORGAI.f_LoadBankDoc_").empty());
}

// A payment is written against the stored obligation: changes are saved first, and an obligation
// whose changes cannot be saved gets none.
TEST_F(BankPaymentTest, AChangedObligationIsSavedBeforeItsPayment) {
    struct Case {
        const char* name;
        bool savable;
        std::vector<std::string> payments;
        std::string stored;
    };
    const Case cases[] = {
        {"saved first", true, {"525|4|400.00"}, "Р-новый"},
        {"cannot be saved", false, {}, "Р-7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Settings(9, 4);
        Script().Type("registration", "Р-новый");
        if (!c.savable) RefuseWrites(Database(), "RubFin", "UPDATE");
        NewPayment([&](host::UiScript& s) {
            if (c.savable) s.Press(kEventOk);
            if (!c.savable) s.Answer(kEventNo);  // the changes are left unsaved
        });
        EXPECT_EQ(Payments(), c.payments);
        EXPECT_EQ(CallsOf("WESKAS.f_BankDocCreate_").size(), c.payments.size());
        EXPECT_EQ(Rows("SELECT RubFin_RegNum FROM RubFin WHERE RubFin_Rcd = 7", 1), std::vector<std::string>{c.stored});
    }
}

// A new obligation is not stored yet: it gets no payment.
TEST_F(BankPaymentTest, ANewObligationGetsNoPayment) {
    Settings(9, 4);
    Script().Page("bank-page").Select("bank", 1).Press(kEventInsertRequest).Press(kEventEsc);
    Call<brasko::f_RubFinInsDoc_>(100, uint8_t{1}, nullptr, nullptr);
    Script().Clear();
    EXPECT_TRUE(Payments().empty());
    EXPECT_TRUE(CallsOf("WESKAS.f_BankDocCreate_").empty());
}

}  // namespace
}  // namespace velta::test
