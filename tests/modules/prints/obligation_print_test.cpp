// Lunofar_P: the register of financial obligations after the register selection form, its lines
// numbered across the report, the counterparty and the texts each obligation stores.
#include <string>
#include <tuple>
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

// The statement's columns fill the record buffers of RubFin, RubRec and RubD2: the print puts back
// the index, position and record of every table it has.
TEST_F(ObligationPrintTest, LeavesItsTablesAsTheyStood) {
    ASSERT_EQ(Host().loader().Load("Lunofar_P"), 1);
    const std::vector<TableDescr*> tables = Service().OpenTablesOf(Host().config().moduleDir / "Lunofar_P.so");
    ASSERT_EQ(tables.size(), 5u);
    using View = std::tuple<uint32_t, int, int64_t, int64_t>;  // index, has a record, bookmark, key field
    auto view = [&](TableDescr* table) {
        const MeroFD* key = table->fields[0];
        return View{Service().CurIndex(table), Service().HasRecord(table), Service().Bookmark(table),
                    *static_cast<const int32_t*>(key->storage)};
    };
    std::vector<View> before;
    for (TableDescr* table : tables) {
        Service().SetIndex(table, 1);
        Service().Bottom(table);
        Service().Prev(table);
        before.push_back(view(table));
    }
    Script().Pick("org-unit", "5").Press(kEventOk);
    RunPrint("Lunofar_P");
    ASSERT_EQ(Engine().BandLog().size(), 6u);
    for (size_t i = 0; i < tables.size(); ++i) EXPECT_EQ(view(tables[i]), before[i]) << tables[i]->name;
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
