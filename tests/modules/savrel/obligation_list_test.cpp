// The financial-obligations list of a legal commitment: the text chosen for the server, the paid
// sums and rests of its rows, the totals, and the commitment's closed flag that follows the list.
#include <string>

#include "peldor/postings.h"
#include "savrel_fixture.h"
#include "velta/abi/procs/quentar.h"

namespace velta::test {
namespace {

namespace ob = obligations;

class ObligationListTest : public SavrelTest {
protected:
    void SetUp() override {
        StartRoutines();
        SeedCommitment();
    }
    // The editor's load phase on commitment 100: the list made once, then refilled.
    void Load() {
        LoadCommitment();
        ASSERT_EQ(Call<sr::f_Callback_>(int{decl::quentar::kPhaseLoad}, uint32_t{0}), 1);
    }
    const savrel::ObligationRow* Row(int32_t obligation) { return Call<sr::f_FinRow_>(obligation); }
    // How often the page asked the form to refresh after a change.
    size_t PageRefreshes() { return CallsOf("window.SendCommand(316)").size(); }
    std::string StoredFlag() {
        const auto rows = Rows("SELECT RubRec_FlgCls, RubRec_CdDoc FROM RubRec WHERE RubRec_Rcd = 100", 2);
        return rows.empty() ? "" : rows.front();
    }
};

TEST_F(ObligationListTest, PlainTextWhereTheServerLacksCommonTableExpressions) {
    struct Case {
        int serverType;
        int version;
        bool with;
    };
    for (const Case& c : {Case{1, 10, false}, Case{1, 12, false}, Case{2, 10, false}, Case{2, 11, true},
                          Case{2, 19, true}, Case{3, 0, true}}) {
        const std::string text = Call<sr::f_FinListText_>(c.serverType, c.version);
        EXPECT_EQ(text.starts_with("WITH s1 (FinRcd, Sm) AS ("), c.with) << c.serverType << " " << c.version;
        EXPECT_EQ(text.find("nvl(") != std::string::npos, c.with) << c.serverType << " " << c.version;
        EXPECT_EQ(text.find("{fn IFNULL(") != std::string::npos, !c.with) << c.serverType << " " << c.version;
    }
}

// Obligation 500 (100.00 on KEKV 40, analytic card 5 of 30.00) is paid 45.00 through its bank
// document 800 and 15.00 through the group of document 801 on its article; payments on an article
// or card it does not have count for nothing. Obligation 501 (20.00) is unpaid and posted.
TEST_F(ObligationListTest, RowsShowWhatWasPaidByMatchingArticlesAndCardsAndTotalsAddThem) {
    SeedObligation(500, Day(2, 3, 2026), 1, {{600, 40, 100 * kMicro}});
    SeedObligation(501, Day(3, 3, 2026), 2, {{601, 41, 20 * kMicro}});
    Database().Execute(
        "INSERT INTO BnkDocR (BnkDoc_Rcd, BnkDoc_CdDoc, BnkDoc_DocLnk2, BnkDoc_RcdLnk2, BnkDoc_Stt) VALUES "
        "(800, 1, 311, 500, 1), (801, 1, 0, 0, 1), (802, 1, 311, 999, 1);"
        "INSERT INTO FDocSPay (FDocSPay_CdDoc, FDocSPay_Rcd, FDocSPay_Art, FDocSPay_Sm) VALUES "
        "(1, 800, 40, 45), (1, 800, 41, 7), (2, 800, 40, 9), (1, 802, 40, 11);"
        "INSERT INTO RfoGrp (RfoGrp_FinRcd, RfoGrp_BnkRcd, RfoGrp_ArtRcd, RfoGrp_AnlRcd, RfoGrp_Sm) VALUES "
        "(500, 801, 40, 0, 15), (500, 801, 41, 0, 3), (500, 801, 0, 5, 4), (500, 801, 0, 6, 2);"
        "INSERT INTO FinAnl (FinAnl_CdDoc, FinAnl_DocRcd, FinAnl_RcdAnl, FinAnl_Sm) VALUES "
        "(311, 500, 5, 30), (1, 800, 5, 12), (35, 100, 5, 50);");
    Host().postings().SetDocState(ob::kObligationDocCode, 501, 2);
    Load();

    const savrel::ObligationRow* paid = Row(500);
    ASSERT_NE(paid, nullptr);
    EXPECT_EQ(paid->sums.kekvSum, 100 * kMicro);
    EXPECT_EQ(paid->sums.kekvPaid, 60 * kMicro);
    EXPECT_EQ(paid->sums.kekvRest, 40 * kMicro);
    EXPECT_EQ(paid->sums.cardSum, 30 * kMicro);
    EXPECT_EQ(paid->sums.cardPaid, 16 * kMicro);
    EXPECT_EQ(paid->sums.cardRest, 14 * kMicro);
    EXPECT_EQ(paid->posted, 0);
    const savrel::ObligationRow* unpaid = Row(501);
    ASSERT_NE(unpaid, nullptr);
    EXPECT_EQ(unpaid->sums.kekvPaid, 0);
    EXPECT_EQ(unpaid->sums.kekvRest, 20 * kMicro);
    EXPECT_EQ(unpaid->posted, 2);

    const savrel::ObligationSums& totals = *Call<sr::f_FinTotals_>();
    EXPECT_EQ(totals.kekvSum, 120 * kMicro);
    EXPECT_EQ(totals.kekvPaid, 60 * kMicro);
    EXPECT_EQ(totals.kekvRest, 60 * kMicro);
    EXPECT_EQ(totals.cardSum, 30 * kMicro);
    EXPECT_EQ(totals.cardPaid, 16 * kMicro);
    EXPECT_EQ(totals.cardRest, 14 * kMicro);

    // A second load refills the list and counts every row once.
    Load();
    EXPECT_EQ(Call<sr::f_FinTotals_>()->kekvSum, 120 * kMicro);
    EXPECT_EQ(Row(499), nullptr);
}

TEST_F(ObligationListTest, ClosedFlagFollowsTheListAndIsWrittenOnlyWhenItChanges) {
    SeedObligation(500, Day(2, 3, 2026), 1, {{600, 40, 100 * kMicro}});
    SeedObligation(501, Day(3, 3, 2026), 2, {{601, 41, 20 * kMicro}});
    Load();
    Call<sr::f_Run_>()->editable = 1;
    EXPECT_EQ(Call<sr::f_SyncClosed_>(), 1);
    EXPECT_EQ(StoredFlag(), "1|35");
    EXPECT_EQ(Call<sr::f_Run_>()->editable, 0);

    // Closed already: a later sync writes nothing.
    Database().Execute("UPDATE RubRec SET RubRec_CdDoc = 99 WHERE RubRec_Rcd = 100");
    Load();
    EXPECT_EQ(Call<sr::f_SyncClosed_>(), 1);
    EXPECT_EQ(StoredFlag(), "1|99");

    Database().Execute("DELETE FROM RubFin");
    Load();
    EXPECT_EQ(Call<sr::f_SyncClosed_>(), 1);
    EXPECT_EQ(StoredFlag(), "0|35");
    EXPECT_EQ(Call<sr::f_Run_>()->editable, 1);
}

TEST_F(ObligationListTest, RowOfAFaultyObligationGetsItsOwnStyle) {
    SeedObligation(500, Day(2, 3, 2026), 1, {});
    SeedObligation(501, Day(3, 3, 2026), 2, {});
    Database().Execute("UPDATE RubFin SET RubFin_Err = 1 WHERE RubFin_Rcd = 501");
    Load();
    for (auto [obligation, style] : {std::pair{500, "1"}, std::pair{501, "259"}}) {
        ASSERT_NE(Row(obligation), nullptr);
        EXPECT_EQ(Call<sr::f_FinPage_>(60480, intptr_t{0}), 0);
        EXPECT_EQ(CallsOf("KAVUNE.s_SetRecordStyle_").back(),
                  "KAVUNE.s_SetRecordStyle_(0, 150994946, " + std::string(style) + ")");
    }
}

// Creating stops (answer 1: no call of the obligation editor, so nothing to refresh) without the
// right to edit, and for a new or changed commitment that could not be saved first (no document
// service runs here, so the save fails).
TEST_F(ObligationListTest, CreatingNeedsTheRightAndASavedCommitment) {
    struct Case {
        uint8_t accessEdit;
        uint8_t changed;
        uint8_t isNew;
        int32_t answer;
    };
    for (const Case& c : {Case{0, 0, 0, 1}, Case{1, 1, 0, 1}, Case{1, 0, 1, 1}, Case{1, 0, 0, 0}}) {
        Load();
        Call<sr::f_Run_>()->accessEdit = c.accessEdit;
        Call<sr::f_Editor_>()->changed = c.changed;
        Call<sr::f_Editor_>()->isNew = c.isNew;
        const size_t before = PageRefreshes();
        EXPECT_EQ(Call<sr::f_FinPage_>(60468, intptr_t{0}), c.answer);
        EXPECT_EQ(PageRefreshes() - before, c.answer == 0 ? 1u : 0u)
            << int{c.accessEdit} << int{c.changed} << int{c.isNew};
    }
}

}  // namespace
}  // namespace velta::test
