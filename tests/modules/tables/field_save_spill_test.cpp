// Field saves spilled to the list service many times over: the numbers that order a table's
// spilled saves must stay distinct however many saves are outstanding.
#include "tables_fixture.h"

namespace velta::test {
namespace {

// 600 saves spill 18 times: the field cache holds up to 576 saves of one table, past the 255 an
// 8-bit sequence number can tell apart (twice over).
TEST_F(TablesTest, ManySpilledFieldSavesOfOneTableComeBackInReverseOrder) {
    constexpr int32_t kSaves = 600;
    Start();
    for (int32_t i = 1; i <= kSaves; ++i) {
        record_->rcd = i;
        ASSERT_EQ(Call<test_tables::s_StoreBaseFldPrm>(rubFin_, "caller.cpp", 10u), 1) << i;
    }
    for (int32_t expected = kSaves; expected >= 1; --expected) {
        record_->rcd = 0;
        ASSERT_EQ(Call<test_tables::s_DropBaseFldPrm>(rubFin_, 1, "caller.cpp", 11u), 1) << expected;
        ASSERT_EQ(record_->rcd, expected);
    }
    Host().loader().Unload("TestTables");
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace
}  // namespace velta::test
