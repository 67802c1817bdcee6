// Command 317 of the obligation form's bank page: a payment chosen in NORGAI's selection joins the
// obligation and opens in its editor.
// Obligation 7 has the lines 20 (article 40, 320.00) and 21 (article 41, 260.00), nothing paid;
// payment 50 of 500.00 pays no obligation.
#include "brasko_fixture.h"
#include "norgai/payment_selection.h"
#include "refused_writes.h"

namespace velta::test {
namespace {

constexpr int kLink = 317;
constexpr int kEdit = 1, kView = 0;
const std::string kDistributed = "Внимание | В П/П создана разноска по ст. ДДС, на сумму 500.00";
const std::string kChangeAmount = "Внимание | Изменить сумму платежного документа на остаток оплаты по Фин.Об.?";

class ConnectPaymentTest : public BraskoTest {
protected:
    explicit ConnectPaymentTest(uint8_t language = 1) : language_(language) {}
    void SetUp() override {
        Start(language_);
        SeedCommitment();
        SaveSettings({{"sRubNstRdCont", 0x11, 1}});
        SeedObligation(7, Day(2, 3, 2026), 4, {{20, 40, 320 * kMicro}, {21, 41, 260 * kMicro}});
        Database().Execute(
            "INSERT INTO BnkDocR (BnkDoc_Rcd, BnkDoc_CdDoc, BnkDoc_DocLnk2, BnkDoc_RcdLnk2, BnkDoc_Sm) VALUES"
            " (50, 1, 0, 0, 500)");
    }
    // Links payment 50 in a run of the mode, with the answers to the run's questions, then leaves.
    void Link(std::initializer_list<int> answers, int mode = kEdit, int32_t payment = 50) {
        host::QueuePaymentChoice(payment);
        for (int answer : answers) Script().Answer(answer);  // for the questions the command asks
        Script().Page("bank-page").Select("bank", 1).Press(kLink).Press(kEventEsc);
        Call<brasko::f_RubFinEdtDoc_>(7, 0, static_cast<uint8_t>(mode), nullptr);
    }
    std::vector<std::string> Payment() {
        return Rows("SELECT BnkDoc_DocLnk2, BnkDoc_RcdLnk2, BnkDoc_Sm FROM BnkDocR WHERE BnkDoc_Rcd = 50", 3);
    }
    std::vector<std::string> Breakdown() {
        return Rows("SELECT FDocSPay_CdDoc, FDocSPay_Art, FDocSPay_Sm FROM FDocSPay WHERE FDocSPay_Rcd = 50 ORDER BY 2",
                    3);
    }
    std::vector<std::string> Groups() {
        return Rows("SELECT RfoGrp_FinRcd, RfoGrp_BnkRcd, RfoGrp_ArtRcd, RfoGrp_Sm FROM RfoGrp ORDER BY bookmark", 4);
    }
    // What a link left: the payment's KEKV rows, the group rows, the payment, the boxes shown and
    // the recounts of its amount.
    struct Outcome {
        std::vector<std::string> breakdown, groups, payment, boxes;
        size_t recounts;
    };
    void ExpectOutcome(const Outcome& outcome) {
        EXPECT_EQ(Breakdown(), outcome.breakdown);
        EXPECT_EQ(Groups(), outcome.groups);
        EXPECT_EQ(Payment(), outcome.payment);
        EXPECT_EQ(BoxTexts(), outcome.boxes);
        EXPECT_EQ(Recounts(), outcome.recounts);
    }
    size_t CallsOf(const std::string& procedure) {
        size_t count = 0;
        for (const std::string& call : Calls()) count += call.starts_with(procedure + "(") ? 1 : 0;
        return count;
    }
    size_t Recounts() { return CountCalls("WESKAN.f_BankDocChangeSm_(50, 0)"); }
    void PayForeignArticle() {
        Database().Execute(
            "INSERT INTO FDocSPay (FDocSPay_CdDoc, FDocSPay_Rcd, FDocSPay_Art, FDocSPay_Sm) VALUES (1, 50, 99, 500)");
    }

private:
    uint8_t language_;
};

class UkrainianConnectPaymentTest : public ConnectPaymentTest {
protected:
    UkrainianConnectPaymentTest() : ConnectPaymentTest(2) {}
};

TEST_F(ConnectPaymentTest, AFreePaymentKeepsItsAmountOrTakesTheFullRests) {
    const struct {
        const char* name;
        int answer;
        Outcome outcome;
    } cases[] = {
        // Kept: 500.00 spread in line order, each line at most its rest.
        {"no",
         kEventNo,
         {{"1|40|320.00", "1|41|180.00"},
          {"7|50|40|320.00", "7|50|41|180.00"},
          {"525|0|500.00"},
          {kChangeAmount, kDistributed},
          0}},
        {"yes",
         kEventOk,
         {{"1|40|320.00", "1|41|260.00"}, {"7|50|40|320.00", "7|50|41|260.00"}, {"525|0|580.00"}, {kChangeAmount}, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Database().Execute(
            "DELETE FROM FDocSPay; DELETE FROM RfoGrp;"
            "UPDATE BnkDocR SET BnkDoc_DocLnk2 = 0, BnkDoc_Sm = 500");
        Host().transcript().Clear();
        Link({c.answer});
        ExpectOutcome(c.outcome);
    }
}

// A payment that pays obligation 8 alone with 100.00 on article 40, or obligation 7 itself, joins a
// group: what it paid becomes the group rows of the obligation it paid.
TEST_F(ConnectPaymentTest, APaymentOfOneObligationJoinsAGroup) {
    const std::string addRest = "Внимание | Прибавить остаток оплаты по Фин.Об. к сумме платежного документа?";
    const struct {
        const char* name;
        int32_t paid;
        int answer;
        Outcome outcome;
    } cases[] = {
        // Kept: the 400.00 it has not given to obligation 8 spread over obligation 7's rests.
        {"kept",
         8,
         kEventNo,
         {{"1|40|420.00", "1|41|80.00"},
          {"8|50|40|100.00", "7|50|40|320.00", "7|50|41|80.00"},
          {"525|0|500.00"},
          {addRest, "Внимание | В П/П создана разноска по ст. ДДС, на сумму 400.00"},
          0}},
        {"rests added",
         8,
         kEventOk,
         {{"1|40|420.00", "1|41|260.00"},
          {"8|50|40|100.00", "7|50|40|320.00", "7|50|41|260.00"},
          {"525|0|680.00"},
          {addRest},
          1}},
        {"this obligation's", 7, kEventOk, {{"1|40|100.00"}, {"7|50|40|100.00"}, {"525|0|500.00"}, {addRest}, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Database().Execute(
            "DELETE FROM FDocSPay; DELETE FROM RfoGrp;"
            "INSERT INTO FDocSPay (FDocSPay_CdDoc, FDocSPay_Rcd, FDocSPay_Art, FDocSPay_Sm) VALUES (1, 50, 40, 100);"
            "UPDATE BnkDocR SET BnkDoc_DocLnk2 = 311, BnkDoc_RcdLnk2 = " +
            std::to_string(c.paid) + ", BnkDoc_Sm = 500");
        Host().transcript().Clear();
        Link({c.answer});
        ExpectOutcome(c.outcome);
    }
}

TEST_F(ConnectPaymentTest, APaymentOfAForeignArticleIsRefusedUnlessItsAmountChanges) {
    PayForeignArticle();
    Link({kEventNo});
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                              "Внимание! | Не найден КЭКР в связанном фин. об. или сумма разноски по КЭКР в платежном "
                              "документе превышает таковую в фин. об.!",
                              kChangeAmount, "Внимание! | Изменения не были сохранены!"}));
    EXPECT_EQ(Breakdown(), (std::vector<std::string>{"1|99|500.00"}));
    EXPECT_EQ(Groups(), std::vector<std::string>{});
    EXPECT_EQ(Payment(), (std::vector<std::string>{"0|0|500.00"}));
}

TEST_F(UkrainianConnectPaymentTest, TheRefusalSpeaksUkrainian) {
    PayForeignArticle();
    Link({kEventNo});
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{
                  "Увага! | Не знайдено КЕКВ в пов'язаному фін. зоб. або сума розноски по КЕКВ у платіжному "
                  "документі перевищує таку в фін. зоб.!",
                  "Увага! | Змінити суму платіжного документу на залишок оплати по фін.зоб.?",
                  "Увага! | Зміни не було збережено!"}));
    EXPECT_EQ(Payment(), (std::vector<std::string>{"0|0|500.00"}));
}

// Distribution by analytic cards: the obligation's cards 31 (60.00) and 32 (40.00). A payment of
// nothing that carries card 33 loses it and takes the cards' full rests; its amount follows them.
class ConnectPaymentByCardsTest : public BraskoTest {
protected:
    void SetUp() override {
        Start();
        SeedCommitment();
        Database().Execute(
            "INSERT INTO SOuParam (OuParm_Ou, OuParm_Id, OuParm_Val) VALUES (5, 'Uno60_AnlCrd', '3');"
            "INSERT INTO XANL (XANL_RCD, XANL_OWN, XANL_CD, XANL_NM) VALUES (10, 0, '2210', 'Предметы'), "
            "(31, 10, '031', 'Бумага'), (32, 10, '032', 'Папки');"
            "INSERT INTO BnkDocR (BnkDoc_Rcd, BnkDoc_CdDoc, BnkDoc_DocLnk2, BnkDoc_RcdLnk2, BnkDoc_Sm) VALUES"
            " (50, 1, 0, 0, 0);"
            "INSERT INTO FinAnl (FinAnl_CdDoc, FinAnl_DocRcd, FinAnl_FlowRcd, FinAnl_RcdAnl, FinAnl_Sm) VALUES"
            " (311, 7, 0, 31, 60), (311, 7, 0, 32, 40), (1, 50, 0, 33, 5)");
        SaveSettings({{"sRubNstRdCont", 0x11, 2}});
        SeedObligation(7, Day(2, 3, 2026), 4, {{20, 40, 100 * kMicro}});
    }
};

TEST_F(ConnectPaymentByCardsTest, APaymentOfNothingTakesTheCardsFullRests) {
    host::QueuePaymentChoice(50);
    Script().Answer(kEventOk).Page("bank-page").Select("bank", 1).Press(kLink).Press(kEventEsc);
    Call<brasko::f_RubFinEdtDoc_>(7, 0, uint8_t{kEdit}, nullptr);
    EXPECT_EQ(Rows("SELECT FinAnl_RcdAnl, FinAnl_Sm FROM FinAnl WHERE FinAnl_CdDoc = 1 ORDER BY 1", 2),
              (std::vector<std::string>{"31|60.00", "32|40.00"}));
    EXPECT_EQ(Rows("SELECT RfoGrp_ArtRcd, RfoGrp_AnlRcd, RfoGrp_Sm FROM RfoGrp ORDER BY 1, 2", 3),
              (std::vector<std::string>{"0|31|60.00", "0|32|40.00", "40|0|100.00"}));
    EXPECT_EQ(Rows("SELECT BnkDoc_DocLnk2, BnkDoc_Sm FROM BnkDocR", 2), (std::vector<std::string>{"525|100.00"}));
    EXPECT_EQ(CountCalls("NORGAI.f_DelFinAnl_(1, 50, 0)"), 1u);
    EXPECT_EQ(CountCalls("WESKAN.f_BankDocChangeSm_(50, 1)"), 1u);
}

// The link writes in one transaction: a statement failing in its middle, or at its end after the
// payment's amount was recounted, leaves nothing of it and is reported.
TEST_F(ConnectPaymentTest, AStatementFailingMidLinkChangesNothing) {
    const struct {
        const char* table;
        const char* change;
        const char* statement;
        size_t recounts;
    } cases[] = {
        {"BnkDocR", "UPDATE OF BnkDoc_DocLnk2", "BnkDocLnksUpd", 1},
        {"RfoGrp", "INSERT", "IRfoGrpSPay", 0},  // the refusals add up: this one fails before the other
    };
    Database().Execute(
        "INSERT INTO FDocSPay (FDocSPay_CdDoc, FDocSPay_Rcd, FDocSPay_Art, FDocSPay_Sm) VALUES (1, 50, 40, 10)");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        Host().transcript().Clear();
        RefuseWrites(Database(), c.table, c.change);
        Link({kEventOk});
        EXPECT_EQ(Breakdown(), (std::vector<std::string>{"1|40|10.00"}));
        EXPECT_EQ(Groups(), std::vector<std::string>{});
        EXPECT_EQ(Payment(), (std::vector<std::string>{"0|0|500.00"}));
        EXPECT_EQ(Recounts(), c.recounts);
        ASSERT_EQ(Boxes().size(), 2u);
        EXPECT_EQ(Boxes()[1].title, "Error");
        EXPECT_EQ(Boxes()[1].text.substr(0, Boxes()[1].text.find("\n\n")),
                  std::string("SQL statement ") + c.statement + " failed:\nrefused");
    }
}

// The payment linked opens in its editor; a chosen payment that cannot be read answers 0, so no
// editor opens on another row. Changes not saved yet are saved first; without the bank grid the
// command does nothing.
TEST_F(ConnectPaymentTest, TheLinkedPaymentOpensInItsEditor) {
    const struct {
        const char* name;
        int32_t payment;
        bool changed, onGrid;
        size_t opened50;
        std::vector<std::string> stored;
    } cases[] = {
        {"linked", 50, false, true, 1, {"Р-7"}},
        {"missing payment", 51, false, true, 0, {"Р-7"}},
        {"changes saved first", 50, true, true, 1, {"Р-8"}},
        {"not on the bank grid", 50, false, false, 0, {"Р-7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Database().Execute(
            "INSERT INTO BnkDocR (BnkDoc_Rcd, BnkDoc_CdDoc, BnkDoc_DocLnk2, BnkDoc_RcdLnk2, BnkDoc_Stt, BnkDoc_Sm, "
            "BnkDoc_CdSte, BnkDoc_JrnRcd) VALUES (60, 1, 311, 7, 1, 40, 0, 3);"
            "UPDATE BnkDocR SET BnkDoc_CdSte = 0, BnkDoc_Stt = 1, BnkDoc_JrnRcd = 3 WHERE BnkDoc_Rcd = 50");
        host::QueuePaymentChoice(c.payment);
        Script().Answer(kEventOk);
        if (c.changed) Script().Type("registration", "Р-8");
        if (c.onGrid) Script().Page("bank-page").Select("bank", 1);
        Script().Press(kLink).Press(kEventEsc);
        Call<brasko::f_RubFinEdtDoc_>(7, 0, uint8_t{1}, nullptr);
        Script().Clear();
        EXPECT_EQ(CountCalls("NORGAI.f_LoadBankDoc_(50, 1, code 1 journal 3)"), c.opened50);
        EXPECT_EQ(CallsOf("NORGAI.f_LoadBankDoc_"), c.opened50);
        EXPECT_EQ(Rows("SELECT RubFin_RegNum FROM RubFin WHERE RubFin_Rcd = 7", 1), c.stored);
    }
}

// A view-only run never links; a chosen payment that cannot be read is not linked either.
TEST_F(ConnectPaymentTest, NoLinkWithoutAnEditableRunOrAReadablePayment) {
    const struct {
        const char* name;
        int mode;
        int32_t payment;
        size_t selections;
    } cases[] = {
        {"missing payment", kEdit, 51, 1}, {"view only", kView, 50, 0},  // last: its choice stays queued
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Host().transcript().Clear();
        Link({}, c.mode, c.payment);
        EXPECT_EQ(CallsOf("NORGAI.b_DocSelFinProc_"), c.selections);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
        EXPECT_EQ(Breakdown(), std::vector<std::string>{});
        EXPECT_EQ(Payment(), (std::vector<std::string>{"0|0|500.00"}));
    }
}

}  // namespace
}  // namespace velta::test
