// The payment-link routines that write a payment's breakdown, its group rows and its link columns.
// Obligation 7 has four KEKV lines, in line order articles 42, 40, 41, 43: 40 of 100.00 is paid
// 30.00 by payment 9 alone, 41 of 50.00 in full by payment 3's group row, 42 of 30.00 and 43 of
// 20.00 not at all; its cards 900 (60.00, 10.00 paid by payment 9) and 901 (40.00). Payment 2
// carries article 42 in another kind and article 99 and card 999 of its own; payment 5 pays
// obligation 8 60.00 on article 40 and 50.00 on card 905.
#include "brasko_fixture.h"
#include "refused_writes.h"
#include "routines_exports.h"

namespace velta::test {
namespace {

namespace test_obligation_routines = decl::test_obligation_routines;

class PaymentLinkRoutinesTest : public BraskoTest {
protected:
    void SetUp() override {
        Start(1, "TestObligationRoutines");
        Database().Execute(
            "INSERT INTO SprSpp (SprSp_Rcd, SprSp_Cd, SprSP_CdSpr) VALUES (40, '2210', 7), (41, '2240', 7),"
            " (42, '2250', 7), (43, '2270', 7);"
            "INSERT INTO RubFKEK (RubFKEK_Rcd, RubFKEK_FinRcd, RubFKEK_KEKRcd, RubFKEK_KEKNpp, RubFKEK_Sm) VALUES"
            " (1, 7, 40, 2, 100), (2, 7, 41, 3, 50), (3, 7, 42, 1, 30), (4, 7, 43, 4, 20);"
            "INSERT INTO BnkDocR (BnkDoc_Rcd, BnkDoc_CdDoc, BnkDoc_DocLnk2, BnkDoc_RcdLnk2) VALUES (9, 1, 311, 7),"
            " (2, 1, 0, 0), (5, 1, 525, 0);"
            "INSERT INTO FDocSPay (FDocSPay_CdDoc, FDocSPay_Rcd, FDocSPay_Art, FDocSPay_Sm) VALUES (1, 9, 40, 30),"
            " (311, 2, 42, 5), (1, 2, 99, 7);"
            "INSERT INTO RfoGrp (RfoGrp_FinRcd, RfoGrp_BnkRcd, RfoGrp_ArtRcd, RfoGrp_AnlRcd, RfoGrp_Sm) VALUES"
            " (7, 3, 41, 0, 50), (8, 5, 40, 0, 60), (8, 5, 0, 905, 50);"
            "INSERT INTO FinAnl (FinAnl_CdDoc, FinAnl_DocRcd, FinAnl_FlowRcd, FinAnl_RcdAnl, FinAnl_Sm) VALUES"
            " (311, 7, 0, 900, 60), (311, 7, 0, 901, 40), (1, 9, 0, 900, 10), (1, 2, 0, 999, 7)");
    }
    std::vector<std::string> Kekv(int32_t payment) {
        return Rows(
            "SELECT FDocSPay_CdDoc, FDocSPay_Art, FDocSPay_CdSpr, FDocSPay_Sm FROM FDocSPay WHERE FDocSPay_Rcd = " +
                std::to_string(payment) + " ORDER BY FDocSPay_CdDoc, FDocSPay_Art",
            4);
    }
    std::vector<std::string> Groups(int32_t obligation) {
        return Rows("SELECT RfoGrp_BnkRcd, RfoGrp_ArtRcd, RfoGrp_AnlRcd, RfoGrp_Sm FROM RfoGrp WHERE RfoGrp_FinRcd = " +
                        std::to_string(obligation) + " ORDER BY 1, 2, 3",
                    4);
    }
};

constexpr int64_t kMicroUnit = 1000000;

TEST_F(PaymentLinkRoutinesTest, InsBnkDocSPayGivesThePaymentTheArticlesItLacks) {
    const int64_t hundred = 100 * kMicroUnit, ten = 10 * kMicroUnit;
    const struct {
        const char* name;
        const int64_t* amount;
        std::vector<std::string> rows;
    } cases[] = {
        // 41 is paid in full; 42 the payment carries in kind 311.
        {"the unpaid rests", nullptr, {"1|40|7|70.00", "1|43|7|20.00", "1|99|0|7.00", "311|42|0|5.00"}},
        // An amount above a rest: the rest, unless nothing of the line is paid yet.
        {"an amount above the rests", &hundred, {"1|40|7|70.00", "1|43|7|100.00", "1|99|0|7.00", "311|42|0|5.00"}},
        {"an amount below the rests", &ten, {"1|40|7|10.00", "1|43|7|10.00", "1|99|0|7.00", "311|42|0|5.00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Database().Execute("DELETE FROM FDocSPay WHERE FDocSPay_Rcd = 2 AND FDocSPay_Art IN (40, 43)");
        EXPECT_TRUE(Call<test_obligation_routines::f_InsBnkDocSPay_>(2, 7, c.amount));
        EXPECT_EQ(Kekv(2), c.rows);
    }
}

// With an amount, the pair's group rows share what the payment has not yet given to other
// obligations (100.00 less payment 5's 60.00 on article 40), in line order, each line at most its
// rest; a card's rows the same (70.00 less 50.00).
TEST_F(PaymentLinkRoutinesTest, GroupRowsOfAPairTakeTheRestsOrShareTheAmount) {
    const int64_t hundred = 100 * kMicroUnit, seventy = 70 * kMicroUnit;
    const struct {
        const char* name;
        bool cards;
        const int64_t* amount;
        std::vector<std::string> rows;
    } cases[] = {
        {"KEKV rests", false, nullptr, {"3|41|0|50.00", "5|40|0|70.00", "5|41|0|0.00", "5|42|0|30.00", "5|43|0|20.00"}},
        {"KEKV shares",
         false,
         &hundred,
         {"3|41|0|50.00", "5|40|0|10.00", "5|41|0|0.00", "5|42|0|30.00", "5|43|0|0.00"}},
        {"card rests", true, nullptr, {"3|41|0|50.00", "5|0|900|50.00", "5|0|901|40.00"}},
        {"card shares", true, &seventy, {"3|41|0|50.00", "5|0|900|20.00", "5|0|901|0.00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Database().Execute("DELETE FROM RfoGrp WHERE RfoGrp_FinRcd = 7 AND RfoGrp_BnkRcd = 5");
        EXPECT_TRUE(c.cards ? Call<test_obligation_routines::f_InsRfoGrpAnl_>(5, 7, c.amount)
                            : Call<test_obligation_routines::f_InsRfoGrpSPay_>(5, 7, c.amount));
        EXPECT_EQ(Groups(7), c.rows);
    }
}

TEST_F(PaymentLinkRoutinesTest, CopiesOfThePaymentsOwnRowsBecomeGroupRows) {
    EXPECT_TRUE(Call<test_obligation_routines::f_CopyBnkDocSPayToGrp_>(2, 8));
    EXPECT_TRUE(Call<test_obligation_routines::f_CopyBnkDocAnlToGrp_>(2, 8));
    EXPECT_EQ(Groups(8), (std::vector<std::string>{"2|0|999|7.00", "2|99|0|7.00", "5|0|905|50.00", "5|40|0|60.00"}));
}

TEST_F(PaymentLinkRoutinesTest, LinkColumnsAndThePaymentsRows) {
    int16_t kind = 0;
    int32_t linked = 0;
    EXPECT_EQ(Call<test_obligation_routines::f_ReadBnkDocLnks_>(9, &kind, &linked), 1);
    EXPECT_EQ(std::pair(kind, linked), std::pair(int16_t{311}, int32_t{7}));
    EXPECT_EQ(Call<test_obligation_routines::f_ReadBnkDocLnks_>(4, &kind, &linked), 0);
    EXPECT_TRUE(Call<test_obligation_routines::f_SetBnkDocLnks_>(9, 0, int16_t{525}));
    EXPECT_EQ(Rows("SELECT BnkDoc_Rcd, BnkDoc_DocLnk2, BnkDoc_RcdLnk2 FROM BnkDocR ORDER BY 1", 3),
              (std::vector<std::string>{"2|0|0", "5|525|0", "9|525|0"}));

    EXPECT_EQ(Call<test_obligation_routines::f_CountBnkDocAnl_>(2), 1);
    EXPECT_EQ(Call<test_obligation_routines::f_CountBnkDocAnl_>(5), 0);
    Database().Execute(
        "INSERT INTO FDocSPay (FDocSPay_CdDoc, FDocSPay_Rcd, FDocSPay_Art, FDocSPay_Sm) VALUES (1, 2, 40, 1)");
    EXPECT_TRUE(Call<test_obligation_routines::f_DeleteFDocSPay_>(int16_t{1}, 2, 40));
    EXPECT_EQ(Kekv(2), (std::vector<std::string>{"1|99|0|7.00", "311|42|0|5.00"}));
    EXPECT_TRUE(Call<test_obligation_routines::f_DeleteFDocSPay_>(int16_t{1}, 2, 0));
    EXPECT_EQ(Kekv(2), (std::vector<std::string>{"311|42|0|5.00"}));
}

// A payment created elsewhere gets the obligation's unpaid rests as group rows and as card rows;
// when the card rows are refused, no group row stays either.
TEST_F(PaymentLinkRoutinesTest, CreateRubFinLnkWritesGroupAndCardRowsOrNone) {
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "card rows refused" : "written");
        TearDown();
        SetUp();
        if (refused) RefuseWrites(Database(), "FinAnl", "INSERT");
        Call<test_obligation_routines::f_CreateRubFinLnk_>(2, 7);
        const std::vector<std::string> groups =
            refused ? std::vector<std::string>{"3|41|0|50.00"}
                    : std::vector<std::string>{"2|40|0|70.00", "2|41|0|0.00", "2|42|0|30.00", "2|43|0|20.00",
                                               "3|41|0|50.00"};
        EXPECT_EQ(Groups(7), groups);
        EXPECT_EQ(Rows("SELECT FinAnl_RcdAnl, FinAnl_Sm FROM FinAnl WHERE FinAnl_CdDoc = 1 AND FinAnl_DocRcd = 2 "
                       "ORDER BY 1",
                       2),
                  (refused ? std::vector<std::string>{"999|7.00"}
                           : std::vector<std::string>{"900|50.00", "901|40.00", "999|7.00"}));
    }
}

// A write the store refuses is reported and answered false, so that the caller can roll back.
TEST_F(PaymentLinkRoutinesTest, ARefusedWriteAnswersFalse) {
    for (const char* table : {"FDocSPay", "RfoGrp", "FinAnl", "BnkDocR"})
        for (const char* change : {"INSERT", "UPDATE", "DELETE"}) RefuseWrites(Database(), table, change);
    const struct {
        const char* name;
        std::function<bool()> write;
    } cases[] = {
        {"SetBnkDocLnks", [&] { return Call<test_obligation_routines::f_SetBnkDocLnks_>(2, 0, int16_t{525}); }},
        {"DeleteFDocSPay", [&] { return Call<test_obligation_routines::f_DeleteFDocSPay_>(int16_t{1}, 2, 0); }},
        {"DelRfoGrp", [&] { return Call<test_obligation_routines::f_DelRfoGrp_>(5, 0); }},
        {"InsBnkDocSPay", [&] { return Call<test_obligation_routines::f_InsBnkDocSPay_>(2, 7, nullptr); }},
        {"InsBnkDocAnl", [&] { return Call<test_obligation_routines::f_InsBnkDocAnl_>(2, 7, nullptr); }},
        {"InsRfoGrpSPay", [&] { return Call<test_obligation_routines::f_InsRfoGrpSPay_>(2, 7, nullptr); }},
        {"InsRfoGrpAnl", [&] { return Call<test_obligation_routines::f_InsRfoGrpAnl_>(2, 7, nullptr); }},
        {"CopyBnkDocSPayToGrp", [&] { return Call<test_obligation_routines::f_CopyBnkDocSPayToGrp_>(2, 8); }},
        {"CopyBnkDocAnlToGrp", [&] { return Call<test_obligation_routines::f_CopyBnkDocAnlToGrp_>(2, 8); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.write());
    }
    EXPECT_EQ(BoxTexts().size(), std::size(cases));
}

}  // namespace
}  // namespace velta::test
