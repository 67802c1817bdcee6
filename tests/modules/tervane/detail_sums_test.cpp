// The detail grids' sums: a month entered, the column totals and the save's checks.
#include "tervane_fixture.h"

namespace velta::test {
namespace {

using estimates::SumRow;
using estimates::TotalledRow;

class DetailSumsTest : public TervaneTest {
protected:
    void SetUp() override { Start(); }
};

// With the detail setting off a month moves the annual sum; with it on the annual sum stays.
TEST_F(DetailSumsTest, AMonthMovesTheYearOnlyWithoutAnnualEstimates) {
    for (const uint8_t annualAllowed : {uint8_t{0}, uint8_t{1}}) {
        SCOPED_TRACE(int{annualAllowed});
        // Indexes 0 to 11 are the months, 12 the annual sum and 13 the months' total. The months
        // add up to 10 + 20 + 5 = 35, while 700 and 0 start out different, so a value that was not
        // recalculated shows.
        SumRow sums = {10, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 700, 0};
        // The second argument is the index of the edited column: 1 is February here, 12 the year
        // below.
        Call<routines::f_FollowMonths_>(sums, 1, annualAllowed);
        EXPECT_EQ(sums[13], 35);
        EXPECT_EQ(sums[12], annualAllowed != 0 ? 700 : 35);
        // An edit of the year itself leaves the months' total as it was.
        sums[12] = 900;
        Call<routines::f_FollowMonths_>(sums, 12, annualAllowed);
        EXPECT_EQ(sums[12], 900);
        EXPECT_EQ(sums[13], 35);
    }
}

TEST_F(DetailSumsTest, TotalsSkipChildKekvRowsUnlessEveryRowIsOne) {
    // The parent already equals its children, 60 + 40 = 100 and 600 + 400 = 1000, so counting all
    // three rows would give 200 and 2000.
    const int64_t parent[] = {100, 1000};
    const int64_t child1[] = {60, 600};
    const int64_t child2[] = {40, 400};
    struct Case {
        std::vector<TotalledRow> rows;
        std::vector<int64_t> totals;
    } const cases[] = {
        {{{parent, false}, {child1, true}, {child2, true}}, {100, 1000}},
        {{{child1, true}, {child2, true}}, {100, 1000}},
        {{}, {0, 0}},
    };
    for (const Case& c : cases) {
        // Starting from -1 proves that the routine writes the totals itself, zeros included when
        // there are no rows.
        std::vector<int64_t> totals(2, -1);
        Call<routines::f_ColumnTotals_>(c.rows.data(), static_cast<int32_t>(c.rows.size()), 2, totals.data());
        EXPECT_EQ(totals, c.totals);
    }
}

TEST_F(DetailSumsTest, TheSaveChecksTheSuperiorEstimateAndTheAnnualSums) {
    // March, index 2, is the only column above its limit, 31 against 30. January is equal at 5,
    // which must pass, and the annual 41 is under 100.
    int64_t totals[13] = {5, 5, 31, 0, 0, 0, 0, 0, 0, 0, 0, 0, 41};
    int64_t superior[13] = {5, 9, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100};
    EXPECT_EQ(Call<routines::f_ExceedsSuperior_>(totals, superior), 2);
    totals[2] = 30;
    // With March lowered to 30 no column exceeds its limit, and the answer is -1 rather than an
    // index.
    EXPECT_EQ(Call<routines::f_ExceedsSuperior_>(totals, superior), -1);

    const SumRow equal = {10, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30, 30};
    const SumRow unequal = {10, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 31, 30};
    const TotalledRow matching[] = {{equal, false}};
    // The differing row is marked as a child, which the totals would skip beside a parent; this
    // check must still catch its 31 against 30.
    const TotalledRow differing[] = {{equal, false}, {unequal, true}};
    EXPECT_EQ(Call<routines::f_MonthsMatchYear_>(matching, 1), 1);
    EXPECT_EQ(Call<routines::f_MonthsMatchYear_>(differing, 2), 0);
    // Only the two failing calls leave a box, in the order they were made; the passing ones add
    // nothing.
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Внимание | Введенная сумма за март превышает сумму общей сметы.",
                                                    "Внимание | Cумма месячного плана не равна сумме годовой сметы."}));
}

}  // namespace
}  // namespace velta::test
