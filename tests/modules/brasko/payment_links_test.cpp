// The payment links of obligations on one small set of groups: obligations 7 and 8 share payment 1,
// payment 2 pays obligation 7 alone.
#include "brasko_fixture.h"
#include "routines_exports.h"

namespace velta::test {
namespace {

namespace test_obligation_routines = decl::test_obligation_routines;

// Runs the routines that link payments and obligations against seeded tables and compares rows or
// answers with values worked out by hand. SetUp fills the groups, the breakdowns and the
// obligations' articles before each test, and a test adds the card rows it needs. Routines are
// called through Call, then the tables are read back as text rows joined by a bar. Where a routine
// changes rows, the test reseeds, deletes or reverses them between cases, so the cases in a table
// do not build on each other.
class PaymentLinksTest : public BraskoTest {
protected:
    void SetUp() override {
        Start(1, "TestObligationRoutines");
        SeedGroups();
        // Payment 1 also has a row under document kind 311 with the same number and article, so a
        // routine that matched by number alone would change 70.00 as well. Payments 3 to 5 have a
        // breakdown but no group rows.
        Database().Execute(
            "INSERT INTO FDocSPay (FDocSPay_CdDoc, FDocSPay_Rcd, FDocSPay_Art, FDocSPay_Sm) VALUES"
            " (1, 1, 40, 100), (1, 1, 41, 50), (311, 1, 40, 70), (1, 2, 40, 20),"
            " (1, 3, 40, 85), (1, 4, 40, 86), (1, 5, 41, 1);"
            "INSERT INTO RubFKEK (RubFKEK_Rcd, RubFKEK_FinRcd, RubFKEK_KEKRcd, RubFKEK_Sm) VALUES (1, 7, 40, 100), (2, "
            "8, 41, 50);"
            "INSERT INTO BnkDocR (BnkDoc_Rcd, BnkDoc_CdDoc, BnkDoc_DocLnk2) VALUES (1, 1, 525), (2, 1, 525)");
    }
    // Deletes first so that a test can call it again between cases. Payment 1 and obligation 7
    // have two rows on article 40, which makes a routine sum them, and a third row on card 900
    // with article 0.
    void SeedGroups() {
        Database().Execute(
            "DELETE FROM RfoGrp;"
            "INSERT INTO RfoGrp (RfoGrp_FinRcd, RfoGrp_BnkRcd, RfoGrp_ArtRcd, RfoGrp_AnlRcd, RfoGrp_Sm) VALUES"
            " (7, 1, 40, 0, 10), (7, 1, 40, 0, 2), (8, 1, 40, 0, 5), (7, 2, 40, 0, 3), (7, 1, 0, 900, 4)");
    }
    // UpdBnkDocAnl or UpdBnkDocSPay on the pair of payment 1 and obligation 7.
    void Update(bool cards, uint8_t sign) {
        // Sign 0 adds the pair's group amounts and sign 1 subtracts them.
        if (cards)
            Call<test_obligation_routines::f_UpdBnkDocAnl_>(1, 7, sign);
        else
            Call<test_obligation_routines::f_UpdBnkDocSPay_>(1, 7, sign);
    }
    // Rows come in bookmark order, so expected lists follow the order of the seed. Article and
    // card are not shown; the differing amounts tell a pair's rows apart.
    std::vector<std::string> Groups() {
        return Rows("SELECT RfoGrp_FinRcd, RfoGrp_BnkRcd, RfoGrp_Sm FROM RfoGrp ORDER BY bookmark", 3);
    }
    std::vector<std::string> Breakdowns() {
        return Rows("SELECT FDocSPay_CdDoc, FDocSPay_Rcd, FDocSPay_Art, FDocSPay_Sm FROM FDocSPay ORDER BY bookmark",
                    4);
    }
};

// A zero leaves that side out of the match, and two zeros delete nothing rather than everything.
// With both given, only rows matching both go, the card row of 4.00 included.
TEST_F(PaymentLinksTest, DelRfoGrpDeletesThePairThePaymentOrTheObligation) {
    const struct {
        int32_t payment, obligation;
        std::vector<std::string> left;
    } cases[] = {
        {0, 0, {"7|1|10.00", "7|1|2.00", "8|1|5.00", "7|2|3.00", "7|1|4.00"}},
        {1, 0, {"7|2|3.00"}},
        {0, 7, {"8|1|5.00"}},
        {1, 7, {"8|1|5.00", "7|2|3.00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.payment << ", " << c.obligation);
        // The previous case deleted rows, so each case needs the full set again.
        SeedGroups();
        Call<test_obligation_routines::f_DelRfoGrp_>(c.payment, c.obligation);
        EXPECT_EQ(Groups(), c.left);
    }
}

// The second answer asks whether the payment has a row of an obligation other than the one given.
// Payment 2 has only obligation 7's row, so it answers 0 for 7.
TEST_F(PaymentLinksTest, GroupMembershipOfAPayment) {
    const struct {
        int32_t payment, obligation;
        uint8_t inGroup, inOtherGroup;
    } cases[] = {
        {1, 7, 1, 1},                // obligation 8 shares it
        {1, 8, 1, 1}, {2, 7, 1, 0},  // every row is obligation 7's
        {1, 0, 1, 0},                // deleting the payment's group leaves nothing
        {3, 7, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.payment << ", " << c.obligation);
        EXPECT_EQ(Call<test_obligation_routines::f_IsBnkInGrp_>(c.payment), c.inGroup);
        EXPECT_EQ(Call<test_obligation_routines::f_IsBnkInOtherGrp_>(c.payment, c.obligation), c.inOtherGroup);
    }
}

TEST_F(PaymentLinksTest, UpdatingAPaymentsBreakdownAddsThePairsSharesAndTakesThemBack) {
    // Card 901 and the kind 311 row are not part of the pair's share and must keep their amounts.
    Database().Execute(
        "INSERT INTO FinAnl (FinAnl_CdDoc, FinAnl_DocRcd, FinAnl_FlowRcd, FinAnl_RcdAnl, FinAnl_Sm) VALUES"
        " (1, 1, 0, 900, 12), (1, 1, 0, 901, 7), (311, 1, 0, 900, 9)");
    const std::string kekv = "SELECT FDocSPay_CdDoc, FDocSPay_Rcd, FDocSPay_Art, FDocSPay_Sm FROM FDocSPay";
    const std::string cards = "SELECT FinAnl_CdDoc, FinAnl_DocRcd, FinAnl_RcdAnl, FinAnl_Sm FROM FinAnl";
    const struct {
        const char* name;
        bool cards;
        const std::string& rows;
        std::string added;  // the one row that changes, first
    } cases[] = {
        // Only the kind-1 row of article 40 of payment 1 takes both of the pair's rows, 10.00 and 2.00.
        {"KEKV", false, kekv, "1|1|40|112.00"},
        {"cards", true, cards, "1|1|900|16.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> before = Rows(c.rows + " ORDER BY bookmark", 4);
        Update(c.cards, 0);
        std::vector<std::string> added = before;
        // Only the first row may differ: 100.00 + 10.00 + 2.00 = 112.00 for the breakdown, 12.00 +
        // 4.00 = 16.00 for the cards. Comparing the whole list also catches a change to any other
        // row.
        added[0] = c.added;
        EXPECT_EQ(Rows(c.rows + " ORDER BY bookmark", 4), added);
        Update(c.cards, 1);
        EXPECT_EQ(Rows(c.rows + " ORDER BY bookmark", 4), before);
    }
}

// The 15.00 in groups is 10.00 + 2.00 + 3.00 on article 40 across payments 1 and 2; the card row
// of 4.00 has article 0 and does not count. Payment 5 passes for obligation 8, whose article 41
// holds 50.00 against 1.00.
TEST_F(PaymentLinksTest, CheckSumAfterConnectFlagsAnOverdrawnOrMissingArticle) {
    const struct {
        int32_t payment, obligation;
        uint8_t overdrawn;
    } cases[] = {
        {3, 7, 0},             // 100.00 less 15.00 in groups less 85.00 is 0
        {4, 7, 1},             // 1.00 over
        {5, 7, 1},             // article 41 is not the obligation's
        {5, 8, 0}, {6, 7, 0},  // a payment without breakdown
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.payment << ", " << c.obligation);
        EXPECT_EQ(Call<test_obligation_routines::f_CheckSumAfterConnect_>(c.payment, c.obligation), c.overdrawn);
    }
}

// Card 901 would come to 10.00 - 15.00 = -5.00 and gets no row, while card 902 comes to exactly
// zero and still gets one.
TEST_F(PaymentLinksTest, InsBnkDocAnlGivesThePaymentTheUnpaidRestOfEachCardButNoNegativeOne) {
    Database().Execute(
        "INSERT INTO FinAnl (FinAnl_CdDoc, FinAnl_DocRcd, FinAnl_FlowRcd, FinAnl_RcdAnl, FinAnl_Sm) VALUES"
        " (311, 7, 0, 900, 10), (311, 7, 0, 901, 10), (311, 7, 0, 902, 10), (311, 7, 0, 903, 10),"
        " (311, 7, 0, 904, 10), (1, 2, 0, 903, 1), (1, 9, 0, 904, 3);"
        // Payment 9 pays obligation 7 alone; payment 3 overpays card 901 and pays card 902 in full.
        "INSERT INTO BnkDocR (BnkDoc_Rcd, BnkDoc_CdDoc, BnkDoc_DocLnk2, BnkDoc_RcdLnk2) VALUES (9, 1, 311, 7);"
        "INSERT INTO RfoGrp (RfoGrp_FinRcd, RfoGrp_BnkRcd, RfoGrp_ArtRcd, RfoGrp_AnlRcd, RfoGrp_Sm) VALUES"
        " (7, 3, 0, 901, 15), (7, 3, 0, 902, 10), (7, 2, 0, 904, 50)");
    const int64_t five = 5'000'000;
    const struct {
        // Null sets no limit. An amount caps each card separately and is not shared out among
        // them: 6.00 and 7.00 both become 5.00, and 0.00 stays.
        const int64_t* amount;
        std::vector<std::string> added;
    } cases[] = {
        // Card 900: 10.00 less payment 1's group row; 903 the payment has; 904: less payment 9's
        // 3.00, not the payment's own group row.
        {nullptr, {"900|6.00", "902|0.00", "904|7.00"}},
        {&five, {"900|5.00", "902|0.00", "904|5.00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount != nullptr ? "with an amount" : "without an amount");
        // Clears what the previous case inserted, since cards the payment already has are skipped.
        // Card 903 stays because it is the seeded example of such a card.
        Database().Execute("DELETE FROM FinAnl WHERE FinAnl_CdDoc = 1 AND FinAnl_DocRcd = 2 AND FinAnl_RcdAnl <> 903");
        Call<test_obligation_routines::f_InsBnkDocAnl_>(2, 7, c.amount);
        EXPECT_EQ(Rows("SELECT FinAnl_RcdAnl, FinAnl_Sm FROM FinAnl WHERE FinAnl_CdDoc = 1 AND FinAnl_DocRcd = 2 "
                       "AND FinAnl_FlowRcd = 0 AND FinAnl_RcdAnl <> 903 ORDER BY FinAnl_RcdAnl",
                       2),
                  c.added);
    }
}

TEST_F(PaymentLinksTest, UpdateRfoGrpEditChangesNothing) {
    const std::vector<std::string> groups = Groups();
    const std::vector<std::string> breakdowns = Breakdowns();
    for (int32_t phase : {0, 1}) Call<test_obligation_routines::f_UpdateRfoGrpEdit_>(1, 7, phase);
    EXPECT_EQ(Groups(), groups);
    EXPECT_EQ(Breakdowns(), breakdowns);
}

}  // namespace
}  // namespace velta::test
