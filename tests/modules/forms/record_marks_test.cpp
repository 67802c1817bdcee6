// Record marks over the seeded RubFin table of TestTables.
#include "tables_fixture.h"
#include "velta/abi/procs/quentar.h"

namespace velta::test {
namespace {

namespace q = decl::quentar;

constexpr uint32_t kMarks = 1704;
constexpr uint32_t kOtherMarks = 1705;

TEST_F(TablesTest, MarksNameRecordsPerSetAndNeedACurrentRecord) {
    Start();
    Seed();
    ASSERT_EQ(Call<t::XTop>(rubFin_), 1);
    EXPECT_EQ(Call<q::s_MarkRecord_>(kMarks, rubFin_, 1, 0), 0);  // before the first record
    ASSERT_EQ(Call<t::XNext>(rubFin_), 1);
    EXPECT_EQ(Call<q::s_MarkRecord_>(kMarks, rubFin_, 1, 0), 1);
    EXPECT_EQ(Call<q::s_MarkRecord_>(kMarks, rubFin_, 1, 0), 1);  // marked once
    ASSERT_EQ(Call<t::XNext>(rubFin_), 1);
    Call<q::s_MarkRecord_>(kMarks, rubFin_, 1, 0);
    Call<q::s_MarkRecord_>(kOtherMarks, rubFin_, 1, 0);
    EXPECT_EQ(Call<q::s_SizeMarker_>(kMarks, 1), 2);
    EXPECT_EQ(Call<q::s_SizeMarker_>(kOtherMarks, 1), 1);
    Call<q::s_MarkRecord_>(kMarks, rubFin_, 0, 0);
    EXPECT_EQ(Call<q::s_SizeMarker_>(kMarks, 1), 1);
    Call<q::s_ClearMarks_>(kMarks);
    EXPECT_EQ(Call<q::s_SizeMarker_>(kMarks, 1), 0);
    EXPECT_EQ(Call<q::s_SizeMarker_>(kOtherMarks, 1), 1);
}

// A list row's mark toggled by its number: the row's bookmark in the caller's list names nothing kept.
TEST_F(TablesTest, AToggledMarkNamesTheRecordByItsNumber) {
    Start();
    EXPECT_EQ(Call<q::s_IsRecordMarked_>(kOtherMarks, int32_t{7}), 0);
    EXPECT_EQ(Call<q::s_MarkRecordAbs_>(kOtherMarks, int32_t{3}, int32_t{7}, 2), 1);
    EXPECT_EQ(Call<q::s_IsRecordMarked_>(kOtherMarks, int32_t{7}), 1);
    EXPECT_EQ(Call<q::s_IsRecordMarked_>(kOtherMarks, int32_t{3}), 0);
    EXPECT_EQ(Call<q::s_IsRecordMarked_>(kMarks, int32_t{7}), 0);
    EXPECT_EQ(Call<q::s_SizeMarker_>(kOtherMarks, 1), 1);
    EXPECT_EQ(Call<q::s_MarkRecordAbs_>(kOtherMarks, int32_t{9}, int32_t{7}, 2), 1);
    EXPECT_EQ(Call<q::s_IsRecordMarked_>(kOtherMarks, int32_t{7}), 0);
    EXPECT_EQ(Call<q::s_SizeMarker_>(kOtherMarks, 1), 0);
}

}  // namespace
}  // namespace velta::test
