// The analytics distribution in the obligation editor: loaded with the obligation beside the legal
// commitment's sums per card, saved with it, and reloaded by name only while an editor holds it.
#include "brasko_fixture.h"

namespace velta::test {
namespace {

class AnalyticsEditorTest : public BraskoTest {
protected:
    void SetUp() override {
        Start();
        SeedCommitment();
        Database().Execute("INSERT INTO SOuParam (OuParm_Ou, OuParm_Id, OuParm_Val) VALUES (5, 'Uno60_AnlCrd', '3')");
        SaveSettings({{"sRubNstRdCont", 0x11, 3}});
        SeedObligation(7, Day(2, 3, 2026), 4, {{20, 40, 100 * kMicro}});
        for (auto [kind, document, card, sum] : {std::tuple{311, 7, 31, 60}, std::tuple{311, 7, 32, 40},
                                                 std::tuple{35, 100, 31, 500}, std::tuple{35, 100, 33, 70}}) {
            ob::g_finAnl = {static_cast<int16_t>(kind), document, 0, card, sum * kMicro};
            ASSERT_EQ(Service().Insert(&ob::g_finAnlTable), 1);
        }
    }
    std::vector<std::string> Distribution() {
        return Rows("SELECT FinAnl_CdDoc, FinAnl_DocRcd, FinAnl_RcdAnl, FinAnl_Sm FROM FinAnl ORDER BY 1, 2, 3", 4);
    }
};

const std::vector<std::string> kStored = {"35|100|31|500.00", "35|100|33|70.00", "311|7|31|60.00", "311|7|32|40.00"};

TEST_F(AnalyticsEditorTest, EditingLoadsTheCommitmentsCardsAndTheSaveWritesTheDistributionBack) {
    Script().Press(kEventOk);
    ASSERT_EQ(Call<brasko::f_RubFinEdtDoc_>(7, 0, uint8_t{1}, nullptr), 1);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Distribution(), kStored);
    EXPECT_EQ(Rows("SELECT RubAnl_CdDoc, RubAnl_RcdAnl, RubAnl_Sm FROM tRubAnl_FIN ORDER BY 1, 2", 3),
              (std::vector<std::string>{"314|31|500.00", "314|33|70.00"}));
    std::vector<std::string> calls;
    for (const std::string& call : Calls())
        if (call.starts_with("NORGAI.")) calls.push_back(call);
    EXPECT_EQ(calls, (std::vector<std::string>{"NORGAI.f_LoadFinAnl_(35, 100, 0)", "NORGAI.f_LoadFinAnl_(311, 7, 0)",
                                               "NORGAI.f_SaveFinAnl_(311, 7, 0)"}));

    // The run's working tables are gone with it: nothing is left for the exit checks.
    Host().loader().Unload("Brasko");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Host().transcript().Texts(host::Transcript::Kind::Note).back(), "unloaded Brasko");
}

TEST_F(AnalyticsEditorTest, TheDistributionIsReloadedByNameOnlyWhileAnEditorRuns) {
    Call<brasko::f_ReloadRfoAnl_>();
    EXPECT_EQ(CountCalls("NORGAI.f_LoadFinAnl_(311, 7, 0)"), 0u);
    EXPECT_EQ(Distribution(), kStored);
}

}  // namespace
}  // namespace velta::test
