// Dobrant's routines in the test module TestDobrantRoutines: the analytics context's extra end and
// the task state's working dates.
#include <string>

#include "dobrant_fixture.h"
#include "routines_exports.h"
#include "values/dates.h"

namespace velta::test {
namespace {

namespace test_dobrant_routines = decl::test_dobrant_routines;
using dobrant::FlowTaskState;

// Calls the routines exported by TestDobrantRoutines and checks their answers against tables of
// cases. Each test starts the module through the fixture, opens a module call on the host and then
// calls an export by its declared type. One test reads the message box left by an unmatched end of
// the analytics context; the others pass records in and compare the fields that come back.
uint16_t Day(int day, int month, int year) { return values::MakeDate(day, month, year); }

// No context was begun before the call, so the routine has nothing to end. The test expects one
// error box and no call into HADREL.
TEST_F(DobrantTest, AnExtraEndOfTheAnalyticsContextIsReportedAndChangesNothing) {
    Start("TestDobrantRoutines");
    Host().transcript().Clear();
    host::ModuleCall call(Host());
    EXPECT_EQ(Call<test_dobrant_routines::f_TermXAnl_>(), 1);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].title, "Error");
    const std::string text = Boxes()[0].text;
    // The text from the owner line on is cut off before comparing. If that line were absent, find
    // would give npos, the whole text would be compared.
    EXPECT_EQ(text.substr(0, text.find("\n\nOwner: ")), "f_TermXAnl\n!gCnt\nModule: TestDobrantRoutines (TST)");
    EXPECT_TRUE(CallsOf("HADREL.").empty());
}

// The limits are tried from both sides: 307 and 65322 are replaced by the first of the server's
// month, while 308 and 65321 stay. With a valid date, a zero at either end of the period is enough
// to reset both ends.
TEST_F(DobrantTest, WorkingDatesOutsideTheirRangeBecomeTheServerMonthAndAnEmptyPeriodItsMonth) {
    Start("TestDobrantRoutines");
    const uint16_t server = Day(14, 8, 2026);
    struct Case {
        uint16_t workingDate, first, last;
        uint16_t expectedDate, expectedFirst, expectedLast;
    };
    const uint16_t september = Day(10, 9, 2026);
    // For 10 September with the period 0 to 500, the first day becomes the working date itself, 10
    // September, not the 1st, and the last becomes 30 September. An invalid date gives the whole
    // of August, the server's month.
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
        // Marks in two reserved fields, checked after the call to prove that only the dates are
        // rewritten.
        state.reserved0[1] = 7;
        state.reserved31 = 9;
        EXPECT_EQ(Call<test_dobrant_routines::f_CheckWorkingDates_>(&state, server), 1);
        // Copied out of the packed record before they are compared.
        const uint16_t date = state.workingDate, first = state.periodFirst, last = state.periodLast;
        EXPECT_EQ(date, c.expectedDate);
        EXPECT_EQ(first, c.expectedFirst);
        EXPECT_EQ(last, c.expectedLast);
        EXPECT_EQ(state.reserved0[1], 7);
        EXPECT_EQ(state.reserved31, 9);
    }
}

TEST_F(DobrantTest, CommandStatesFollowTheSiteTheMarksThePostingMarkTheClosedFlowAndTheDateAndTheGrid) {
    Start("TestDobrantRoutines");
    using dobrant::CommandInputs;
    using dobrant::CommandStates;
    // site restricted, flows grid, row, marks, FL_MB, closed, before first open
    // -> edit postings, group operation, document commands, post, unpost
    struct Case {
        const char* what;
        CommandInputs in;
        CommandStates expected;
    };
    // Posting mark 0 leaves only posting possible, 2 only unposting, and 1 both. A closed flow or
    // a date before the first open period takes away both but keeps the document commands, and a
    // restricted site leaves only those.
    const Case cases[] = {
        {"a posted row", {false, true, false, true, true, 1, false, false}, {false, true, true, true, true}},
        {"nothing posted", {false, true, false, true, false, 0, false, false}, {false, false, true, true, false}},
        {"posted in full", {false, true, false, true, false, 2, false, false}, {false, false, true, false, true}},
        {"site restricted", {true, true, false, true, true, 1, false, false}, {false, false, true, false, false}},
        {"a closed flow", {false, true, false, true, true, 1, true, false}, {false, true, true, false, false}},
        {"before the first open period",
         {false, true, false, true, true, 1, false, true},
         {false, true, true, false, false}},
        {"no row", {false, true, false, false, true, 1, false, false}, {false, false, false, false, false}},
        {"the postings grid", {false, false, true, true, true, 1, false, false}, {true, false, false, false, false}},
    };
    host::ModuleCall call(Host());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All states start false, so an expected true can only come from the call.
        CommandStates states{};
        EXPECT_EQ(Call<test_dobrant_routines::f_CommandStates_>(&c.in, &states), 1);
        EXPECT_EQ(states.editPostings, c.expected.editPostings);
        EXPECT_EQ(states.groupOperation, c.expected.groupOperation);
        EXPECT_EQ(states.documentCommands, c.expected.documentCommands);
        EXPECT_EQ(states.post, c.expected.post);
        EXPECT_EQ(states.unpost, c.expected.unpost);
    }
    // Flag 1 closes a flow, except a receipt (side 0) of template 6.
    const struct {
        // Type 2 lacks the flag and stays open; type 3 has it, yet a receipt of template 6 stays
        // open all the same.
        uint8_t type, templateCode, side;
        int closed;
    } flows[] = {{1, 3, 0, 1}, {1, 6, 0, 0}, {1, 6, 1, 1}, {0, 3, 0, 0}, {2, 3, 0, 0}, {3, 6, 0, 0}};
    // The braces turn each uint8_t into an int, since a stream would print it as a character.
    for (const auto& f : flows)
        EXPECT_EQ(Call<test_dobrant_routines::f_FlowClosed_>(f.type, f.templateCode, f.side), f.closed)
            << int{f.type} << " " << int{f.templateCode} << " " << int{f.side};
}

}  // namespace
}  // namespace velta::test
