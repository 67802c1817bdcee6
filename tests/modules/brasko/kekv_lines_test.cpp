// The KEKV lines of an obligation as the editor loads and copies them: each line with its own KEKV
// code, and every stored line, whether or not the dictionary knows its KEKV.
#include "brasko_fixture.h"

namespace velta::test {
namespace {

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

}  // namespace
}  // namespace velta::test
