// The KEKV lines of an obligation as the editor loads and copies them: each line with its own KEKV
// code, and every stored line, whether or not the dictionary knows its KEKV.
#include "brasko_fixture.h"

namespace velta::test {
namespace {

// Brasko's table of the legal commitment's KEKV lines; temporary tables are one per name in the
// process, so rows written here are the ones Brasko reads.
TableDescr g_braskoCommitmentLines = ob::CommitmentKekvTable("tmKEKV_FIN");

class KekvLinesTest : public BraskoTest {
protected:
    void SetUp() override {
        Start();
        SeedCommitment();
    }
    std::vector<std::string> Lines() {
        return Rows("SELECT RubFKEK_Rcd, RubFKEK_FinRcd, RubFKEK_KEKRcd, RubFKEK_Sm FROM RubFKEK ORDER BY 1", 4);
    }
};

TEST_F(KekvLinesTest, ASaveKeepsALineWhoseKekvTheDictionaryLacks) {
    SeedObligation(7, Day(2, 3, 2026), 4, {{20, 40, 100 * kMicro}, {21, 99, 30 * kMicro}});
    Script().Type("registration", "Новый").Press(kEventOk);
    EXPECT_EQ(Call<brasko::f_RubFinEdtDoc_>(7, 0, uint8_t{1}, nullptr), 1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"20|7|40|100.00", "21|7|99|30.00"}));
}

// The organisation's estimate plans KEKV 2210 only; a copy of a line on 2240 must be checked as 2240,
// also after an obligation on 2210 was shown.
TEST_F(KekvLinesTest, ACopiedLineIsCheckedUnderItsOwnKekv) {
    SeedEstimatePlan("700");
    SeedObligation(8, Day(2, 3, 2026), 4, {{21, 40, 100 * kMicro}});
    SeedObligation(7, Day(2, 3, 2026), 4, {{20, 41, 5 * kMicro}});
    Script().Press(kEventEsc);
    ASSERT_EQ(Call<brasko::f_RubFinEdtDoc_>(8, 0, uint8_t{0}, nullptr), 0);
    Script().Press(kEventOk).Answer(kEventNo).Press(kEventEsc);
    EXPECT_EQ(Call<brasko::f_RubFinEdtDoc_>(7, 0, uint8_t{2}, nullptr), 0);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                              "Сохранение невозможно. | КЭКР 2240  сумма остатка сметных назначений \r\nменьше суммы "
                              "текущего обязательства! \r\nСумма плана ассигнований ( 0.00 ) < 10.00(Сума взятых фин. "
                              "обязательств ( 5.00 )\r\n + сумма текущего обязательства ( 5.00 ) )\r\nСохранение "
                              "невозможно!"}));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"20|7|41|5.00", "21|8|40|100.00"}));
}

// The copy takes no more than the commitment's unpaid rest of each KEKV, keeps the link to the
// commitment's line, and numbers its lines after those of its date and register number.
TEST_F(KekvLinesTest, ACopyIsCappedByTheCommitmentsRestAndKeepsItsLinks) {
    SeedObligation(7, Day(2, 3, 2026), 4, {{20, 40, 500 * kMicro}, {21, 41, 500 * kMicro}});
    Database().Execute(
        "UPDATE RubFKEK SET RubFKEK_RKRcd = 900, RubFKEK_KEKNpp = 1 WHERE RubFKEK_Rcd = 20;"
        "UPDATE RubFKEK SET RubFKEK_RKRcd = 901, RubFKEK_KEKNpp = 2 WHERE RubFKEK_Rcd = 21;");
    ASSERT_EQ(Service().Open(&g_braskoCommitmentLines, 2), 1);
    for (auto [kekv, line, rest] : {std::tuple{40, 900, 310}, std::tuple{41, 901, 600}}) {
        ob::g_commitmentKekv = {};
        ob::g_commitmentKekv.kekRcd = kekv;
        ob::g_commitmentKekv.rcd = line;
        ob::g_commitmentKekv.rest = rest * kMicro;
        ASSERT_EQ(Service().Insert(&g_braskoCommitmentLines), 1);
    }
    Script().Type("registration", "Копия").Press(kEventOk);
    EXPECT_EQ(Call<brasko::f_RubFinEdtDoc_>(7, 0, uint8_t{2}, nullptr), 1);
    Service().Close(&g_braskoCommitmentLines);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_EQ(Rows("SELECT RubFKEK_FinRcd, RubFKEK_KEKRcd, RubFKEK_RKRcd, RubFKEK_KEKNpp, RubFKEK_Sm FROM RubFKEK "
                   "WHERE RubFKEK_FinRcd <> 7 ORDER BY RubFKEK_KEKRcd",
                   5),
              (std::vector<std::string>{"8|40|900|3|310.00", "8|41|901|4|500.00"}));
}

}  // namespace
}  // namespace velta::test
