// The analytics lines of a commitment (35) and an obligation (311) on the register and in the open
// editor's TFinAnl: the walks over their cards and a card's sum.
#include <functional>
#include <string>

#include "keltrin_fixture.h"

namespace velta::test {
namespace {

// Cut to 32 bits the id would read 7, so a narrowed card id shows up as a wrong answer.
constexpr int64_t kWideCard = (int64_t{1} << 32) + 7;  // a card id that needs all 8 bytes

// Reads the storage raw, so it fits only a field whose storage is an int64_t. The value is in
// units of the field's last decimal: 1.23 at 6 decimals reads 1230000.
int64_t SumOf(const MeroFD* field) { return *static_cast<const int64_t*>(field->storage); }

class KeltrinAnalyticsTest : public KeltrinTest {
protected:
    void SetUp() override {
        StartKeltrin();
        SeedRegister();
        // Register sums with more decimals than the national currency's 2.
        Database().Execute(
            "INSERT INTO FinAnl (FinAnl_CdDoc, FinAnl_DocRcd, FinAnl_FlowRcd, FinAnl_RcdAnl, FinAnl_Sm) VALUES"
            " (35, 100, 0, " +
            std::to_string(kWideCard) +
            ", 1.234567), (35, 100, 0, 3, 2),"
            " (311, 200, 0, " +
            std::to_string(kWideCard + 1) + ", 4.5), (35, 102, 0, 9, 1)");
        OpenEditorTables();
        // Card 6 goes in before card 5, while the walk over the open document is expected to
        // answer 5 and then 6. Its order is therefore by card and not by insertion.
        for (auto [card, sum] : {std::pair{int64_t{6}, int64_t{1234567}}, std::pair{int64_t{5}, int64_t{2000000}}}) {
            // Insert takes the row from the shared record g_finAnl, also for TFinAnl. Clearing it
            // first keeps values of the previous row out of the fields not set here.
            ob::g_finAnl = {};
            ob::g_finAnl.rcdAnl = card;
            ob::g_finAnl.sm = sum;
            ASSERT_EQ(Service().Insert(&ob::g_tFinAnlTable), 1);
        }
        PositionCallerTables();
    }
};

TEST_F(KeltrinAnalyticsTest, CardsOfEachDocumentInTurn) {
    struct Walk {
        const char* call;
        std::function<int64_t()> run;
        int64_t answer;
    };
    // The rows depend on each other and must stay in this order: a Next goes on from the First
    // before it, and 0 marks both the end of a walk and a Next without a First. Document 0 means
    // the open editor. On the register the wide card comes before card 3, as the lines were
    // inserted.
    const Walk walks[] = {
        {"commitment Next before First", [this] { return Call<kel::UB_Anl_Next_>(); }, 0},
        {"commitment First", [this] { return Call<kel::UB_Anl_First_>(100); }, kWideCard},
        {"commitment Next", [this] { return Call<kel::UB_Anl_Next_>(); }, 3},
        {"commitment end", [this] { return Call<kel::UB_Anl_Next_>(); }, 0},
        {"obligation First", [this] { return Call<kel::FB_Anl_First_>(200); }, kWideCard + 1},
        {"obligation end", [this] { return Call<kel::FB_Anl_Next_>(); }, 0},
        {"open document First", [this] { return Call<kel::UB_Anl_First_>(0); }, 5},
        {"open document Next", [this] { return Call<kel::UB_Anl_Next_>(); }, 6},
        {"open document end", [this] { return Call<kel::UB_Anl_Next_>(); }, 0},
        {"a document without lines", [this] { return Call<kel::FB_Anl_First_>(201); }, 0},
    };
    for (const Walk& walk : walks)
        ExpectTablesKept(walk.call, [&] { EXPECT_EQ(walk.run(), walk.answer) << walk.call; });
}

TEST_F(KeltrinAnalyticsTest, AnEmptyOpenDocumentEndsAnEarlierWalk) {
    Service().DeleteAll(&ob::g_tFinAnlTable);
    ASSERT_EQ(Call<kel::FB_Anl_First_>(200), kWideCard + 1);
    // Obligation 200 now has a second card, 8, after the one just answered. If First on the empty
    // open document left the old walk alive, the last Next would answer 8 instead of 0.
    Database().Execute("INSERT INTO FinAnl (FinAnl_CdDoc, FinAnl_DocRcd, FinAnl_RcdAnl) VALUES (311, 200, 8)");
    EXPECT_EQ(Call<kel::FB_Anl_First_>(0), 0);
    EXPECT_EQ(Call<kel::FB_Anl_Next_>(), 0);
}

// Register sums pass the national currency (2 decimals); the open document's do not.
TEST_F(KeltrinAnalyticsTest, ACardsSumOnTheRegisterAndInTheOpenDocument) {
    struct CardSum {
        const char* call;
        std::function<MeroFD*()> run;
        const char* field;
        int64_t micro;
    };
    // Card 9 belongs to commitment 102 and card 3 to the register only, so both are asked for
    // where they are missing. A sum not found still comes back as a field with the usual name,
    // holding 0, and never as null. On the register 1.234567 becomes 1.23, which is 1230000 in
    // millionths.
    const CardSum sums[] = {
        {"commitment card", [this] { return Call<kel::UB_Anl_GetSm_>(100, kWideCard); }, "pUBRet", 1230000},
        {"obligation card", [this] { return Call<kel::FB_Anl_GetSm_>(200, kWideCard + 1); }, "pFBRet", 4500000},
        {"open document's card", [this] { return Call<kel::UB_Anl_GetSm_>(0, int64_t{6}); }, "pUBRet", 1234567},
        {"a card of another document", [this] { return Call<kel::UB_Anl_GetSm_>(100, int64_t{9}); }, "pUBRet", 0},
        {"card 0", [this] { return Call<kel::FB_Anl_GetSm_>(200, int64_t{0}); }, "pFBRet", 0},
        {"a card not in the open document", [this] { return Call<kel::FB_Anl_GetSm_>(0, int64_t{3}); }, "pFBRet", 0},
    };
    for (const CardSum& sum : sums) {
        ExpectTablesKept(sum.call, [&] {
            const MeroFD* field = sum.run();
            // A fatal failure leaves only this lambda, so the remaining sums are still checked.
            ASSERT_NE(field, nullptr) << sum.call;
            EXPECT_STREQ(field->name, sum.field) << sum.call;
            EXPECT_EQ(SumOf(field), sum.micro) << sum.call;
        });
    }
}

}  // namespace
}  // namespace velta::test
