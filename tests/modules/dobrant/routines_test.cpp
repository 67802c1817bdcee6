// Dobrant's routines in the test module TestDobrantRoutines: the analytics context's extra end and
// the task state's working dates.
#include <string>

#include "dobrant_fixture.h"
#include "routines_exports.h"
#include "values/dates.h"

namespace velta::test {
namespace {

namespace r = decl::test_dobrant_routines;
using dobrant::FlowTaskState;

uint16_t Day(int day, int month, int year) { return values::MakeDate(day, month, year); }

TEST_F(DobrantTest, AnExtraEndOfTheAnalyticsContextIsReportedAndChangesNothing) {
    Start("TestDobrantRoutines");
    Host().transcript().Clear();
    host::ModuleCall call(Host());
    EXPECT_EQ(Call<r::f_TermXAnl_>(), 1);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].title, "Error");
    const std::string text = Boxes()[0].text;
    EXPECT_EQ(text.substr(0, text.find("\n\nOwner: ")), "f_TermXAnl\n!gCnt\nModule: TestDobrantRoutines (TST)");
    EXPECT_TRUE(CallsStarting({"HADREL."}).empty());
}

TEST_F(DobrantTest, WorkingDatesOutsideTheirRangeBecomeTheServerMonthAndAnEmptyPeriodItsMonth) {
    Start("TestDobrantRoutines");
    const uint16_t server = Day(14, 8, 2026);
    struct Case {
        uint16_t workingDate, first, last;
        uint16_t expectedDate, expectedFirst, expectedLast;
    };
    const uint16_t september = Day(10, 9, 2026);
    const Case cases[] = {
        {1, 0, 0, Day(1, 8, 2026), Day(1, 8, 2026), Day(31, 8, 2026)},
        {307, 0, 0, Day(1, 8, 2026), Day(1, 8, 2026), Day(31, 8, 2026)},
        {65322, 0, 0, Day(1, 8, 2026), Day(1, 8, 2026), Day(31, 8, 2026)},
        {308, 400, 500, 308, 400, 500},
        {65321, 400, 500, 65321, 400, 500},
        {september, 0, 500, september, september, Day(30, 9, 2026)},
        {september, 400, 0, september, september, Day(30, 9, 2026)},
    };
    host::ModuleCall call(Host());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.workingDate);
        FlowTaskState state{};
        state.workingDate = c.workingDate;
        state.periodFirst = c.first;
        state.periodLast = c.last;
        state.reserved0[1] = 7;
        state.reserved31 = 9;
        EXPECT_EQ(Call<r::f_CheckWorkingDates_>(&state, server), 1);
        // Copied out of the packed record before they are compared.
        const uint16_t date = state.workingDate, first = state.periodFirst, last = state.periodLast;
        EXPECT_EQ(date, c.expectedDate);
        EXPECT_EQ(first, c.expectedFirst);
        EXPECT_EQ(last, c.expectedLast);
        EXPECT_EQ(state.reserved0[1], 7);
        EXPECT_EQ(state.reserved31, 9);
    }
}

}  // namespace
}  // namespace velta::test
