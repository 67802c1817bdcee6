// Record marks over the seeded RubFin table of TestTables.
#include "tables_fixture.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/quentar.h"

namespace velta::test {
namespace {

namespace quentar = decl::quentar;
namespace kavune = decl::kavune;

constexpr uint32_t kMarks = 1704;
constexpr uint32_t kOtherMarks = 1705;

TEST_F(TablesTest, MarksNameRecordsPerSetAndNeedACurrentRecord) {
    Start();
    Seed();
    ASSERT_EQ(Call<test_tables::XTop>(rubFin_), 1);
    EXPECT_EQ(Call<quentar::s_MarkRecord_>(kMarks, rubFin_, 1, 0), 0);  // before the first record
    ASSERT_EQ(Call<test_tables::XNext>(rubFin_), 1);
    EXPECT_EQ(Call<quentar::s_MarkRecord_>(kMarks, rubFin_, 1, 0), 1);
    EXPECT_EQ(Call<quentar::s_MarkRecord_>(kMarks, rubFin_, 1, 0), 1);  // marked once
    ASSERT_EQ(Call<test_tables::XNext>(rubFin_), 1);
    Call<quentar::s_MarkRecord_>(kMarks, rubFin_, 1, 0);
    Call<quentar::s_MarkRecord_>(kOtherMarks, rubFin_, 1, 0);
    EXPECT_EQ(Call<quentar::s_SizeMarker_>(kMarks, 1), 2);
    EXPECT_EQ(Call<quentar::s_SizeMarker_>(kOtherMarks, 1), 1);
    Call<quentar::s_MarkRecord_>(kMarks, rubFin_, 0, 0);
    EXPECT_EQ(Call<quentar::s_SizeMarker_>(kMarks, 1), 1);
    Call<quentar::s_ClearMarks_>(kMarks);
    EXPECT_EQ(Call<quentar::s_SizeMarker_>(kMarks, 1), 0);
    EXPECT_EQ(Call<quentar::s_SizeMarker_>(kOtherMarks, 1), 1);
}

// A list row's mark toggled by its number: the row's bookmark in the caller's list names nothing kept.
TEST_F(TablesTest, AToggledMarkNamesTheRecordByItsNumber) {
    Start();
    EXPECT_EQ(Call<quentar::s_IsRecordMarked_>(kOtherMarks, int32_t{7}), 0);
    EXPECT_EQ(Call<quentar::s_MarkRecordAbs_>(kOtherMarks, int32_t{3}, int32_t{7}, 2), 1);
    EXPECT_EQ(Call<quentar::s_IsRecordMarked_>(kOtherMarks, int32_t{7}), 1);
    EXPECT_EQ(Call<quentar::s_IsRecordMarked_>(kOtherMarks, int32_t{3}), 0);
    EXPECT_EQ(Call<quentar::s_IsRecordMarked_>(kMarks, int32_t{7}), 0);
    EXPECT_EQ(Call<quentar::s_SizeMarker_>(kOtherMarks, 1), 1);
    EXPECT_EQ(Call<quentar::s_MarkRecordAbs_>(kOtherMarks, int32_t{9}, int32_t{7}, 2), 1);
    EXPECT_EQ(Call<quentar::s_IsRecordMarked_>(kOtherMarks, int32_t{7}), 0);
    EXPECT_EQ(Call<quentar::s_SizeMarker_>(kOtherMarks, 1), 0);
}

// A row marked in a list's grid: by its bookmark, or by its record number once the list names the field
// that holds it. The second row read is record 4 with bookmark 2.
TEST_F(TablesTest, AListMarksItsRowByTheMarkFieldsNumber) {
    constexpr uint32_t kGrid = 0x9000001;
    Start();
    Seed();
    struct Case {
        const char* markField;
        int fieldAccepted;
    };
    for (const Case& test : {Case{nullptr, 0}, Case{"RubFin_NmrR", 0}, Case{"RubFin_None", 0}, Case{"rubfin_rcd", 1}}) {
        SCOPED_TRACE(test.markField != nullptr ? test.markField : "no field");
        Call<quentar::s_ClearMarks_>(kMarks);
        kavune::DsrxList list;
        list.grid = kGrid;
        list.dataSet = rubFin_;
        list.markSet = kMarks;
        ASSERT_EQ(Call<kavune::s_DSRX_InitEx_>(&list, static_cast<IMeroModule*>(nullptr)), 1);
        if (test.markField != nullptr) {
            EXPECT_EQ(Call<kavune::s_SDRX_SetMarkAbsField_>(&list, test.markField), test.fieldAccepted);
        }
        EXPECT_EQ(Call<kavune::s_DSRX_Proc_>(&list, static_cast<int>(kGrid), intptr_t{-2}), 1);
        EXPECT_EQ(Call<quentar::s_SizeMarker_>(kMarks, 1), 1);
        EXPECT_EQ(Call<quentar::s_IsRecordMarked_>(kMarks, int32_t{4}), test.fieldAccepted);
        EXPECT_EQ(record_->rcd, 4);
        Call<kavune::s_DSRX_Term_>(&list);
    }
}

}  // namespace
}  // namespace velta::test
