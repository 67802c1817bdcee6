// Lunofar_P: the register of financial obligations after the register selection form, its lines
// numbered across the report, the counterparty and the texts each obligation stores.
#include <string>
#include <vector>

#include "prints_fixture.h"
#include "velta/abi/forms.h"

namespace velta::test {
namespace {

class ObligationPrintTest : public PrintsTest {
protected:
    void SetUp() override {
        PrintsTest::SetUp();
        SeedObligations();
        ASSERT_EQ(Host().loader().Load("Keltrin"), 1);
        SetJob(1, "RubFinReestr");
        SetCargo<int16_t>(68, 6);
        Cargo()[70] = 1;
        SetCargo<uint16_t>(71, values::MakeDate(29, 6, 2026));
        SetCargo<uint16_t>(73, values::MakeDate(30, 6, 2026));
        SetCargo<int32_t>(75, 3);
    }
};

// The header shows the organisation confirmed in the form (5), not the one the cargo named (6).
TEST_F(ObligationPrintTest, PrintsTheConfirmedSelectionsObligationsLineByLine) {
    Script().Pick("org-unit", "5").Press(kEventOk);
    RunPrint("Lunofar_P");
    ExpectGolden("obligation_register");
    EXPECT_EQ(Cargo()[0], 255);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

TEST_F(ObligationPrintTest, ACancelledSelectionPrintsNothing) {
    Script().Press(kEventEsc);
    RunPrint("Lunofar_P");
    EXPECT_EQ(Engine().BandLog(), std::vector<std::string>{});
    EXPECT_EQ(Cargo()[0], 1);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
}

TEST_F(ObligationPrintTest, OnlyJobOnePrints) {
    for (uint8_t job : {0, 2, 3}) {
        Cargo()[0] = job;
        RunPrint("Lunofar_P");
        EXPECT_EQ(Cargo()[0], job);
    }
    EXPECT_EQ(Engine().BandLog(), std::vector<std::string>{});
}

}  // namespace
}  // namespace velta::test
