// The budget data model's period columns and stored rows through TestQuilmarRoutines: column ids,
// kinds, periods and captions for a period set-up, the module-wide column tables, and a budget's
// plan, fact and balance rows read into cells or summed by line, period and kind.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "quilmar_fixture.h"
#include "storage/schema_files.h"
#include "velta/crc32.h"
#include "windows/window_system.h"
#include "windows_routines_exports.h"

namespace velta::test {
namespace {

namespace test_quilmar_windows = decl::test_quilmar_windows;

// Day numbers of 2024.
constexpr uint16_t kJan1 = 53691, kJan31 = 53721, kFeb1 = 53722, kFeb15 = 53736, kMar1 = 53751, kMar15 = 53765,
                   kMay1 = 53812, kMay5 = 53816, kMay15 = 53826, kMay27 = 53838, kMay31 = 53842, kDec31 = 54056;
// The first column's id, taken by the opening balance; the other ids count up from it without
// gaps.
constexpr uint32_t kBalance = 0x6000190;

// Structure 10 has the fact sources 1 "Касса" and 2 "Банк" (its deviation hidden); structure 20 none.
class BudgetColumns : public QuilmarTest {
protected:
    void SetUp() override {
        Start("TestQuilmarRoutines", Config("TestQuilmarRoutines"));
        storage::CreateSchemaTables(Database(), Host().config().resourceDir / "schema");
        // The tables must exist by now. Source 2 is inserted before source 1, so the expected
        // column order rests on BdjSPr_Npp and not on the order of insertion.
        Database().Execute(
            "INSERT INTO BdjStrSchPr (BdjStr_Rcd, BdjSPr_Npp, BdjSPr_Nm, BdjSPr_HideDl, BdjSPr_TCfg) VALUES "
            "(10, 2, 'Банк', 1, 0), (10, 1, 'Касса', 0, 0)");
    }
    storage::Connection& Database() { return Service().Catalogue().WorkConnection(); }
    // Prefixes are passed with a space after the column id, so that one id cannot match as the
    // beginning of a longer one.
    std::vector<std::string> NotesOf(const std::string& prefix) {
        std::vector<std::string> notes;
        for (const std::string& note : Host().transcript().Texts(host::Transcript::Kind::Note))
            if (note.starts_with(prefix)) notes.push_back(note);
        return notes;
    }

    // A year's horizon in months with the grid on and no second model. The start of 15 March lies
    // inside the year: the month columns still begin in January, and the opening balance alone
    // starts on that day. The probes are one date that starts a month and one that does not.
    static test_quilmar_windows::ColumnsRequest Year(uint8_t showFact = 1) {
        return {104, 101, kMar15, 10, showFact, 1, 0, {kMay1, kMay15, 0, 0}};
    }
    test_quilmar_windows::ColumnsView Columns(const test_quilmar_windows::ColumnsRequest& request) {
        test_quilmar_windows::ColumnsView view{};
        EXPECT_EQ(Call<test_quilmar_windows::f_BudgetColumns_>(&request, &view), 1);
        return view;
    }
    // The result points into `view`, which has to outlive it; null means the id was not listed.
    static const test_quilmar_windows::ColumnView* Column(const test_quilmar_windows::ColumnsView& view, uint32_t id) {
        for (int32_t i = 0; i < view.count; ++i)
            if (view.columns[i].id == id) return &view.columns[i];
        return nullptr;
    }
};

// Each month takes five ids: its plan, then fact and deviation for each of the two sources. The
// plan of month m is therefore 0x6000191 + 5 * (m - 1), which gives 0x6000196 for February and
// 0x60001C8 for December.
TEST_F(BudgetColumns, AYearOfMonthsWithTwoFactSources) {
    struct Expected {
        uint32_t id;
        int32_t kind;
        uint16_t from, to;
        int32_t source;
        uint8_t hide;
        const char* caption;  // "" when the column is hidden, so not in the grid
    };
    // The kinds are 4 for the balance, 1 for plan, 2 for fact and 3 for deviation. The three
    // totals have kind 0, no period and no entry in the column tables, hence the source -2.
    const Expected expected[] = {
        {0x6000190, 4, kMar15, kDec31, -1, 0, "Вх.Сальдо План"},
        {0x6000191, 1, kJan1, kJan31, -1, 0, "Январь План"},
        {0x6000192, 2, kJan1, kJan31, 1, 0, "Январь Касса"},
        {0x6000193, 3, kJan1, kJan31, 1, 0, "Январь Отклонение Касса"},
        {0x6000194, 2, kJan1, kJan31, 2, 0, "Январь Банк"},
        {0x6000195, 3, kJan1, kJan31, 2, 1, ""},
        {0x6000196, 1, kFeb1, 53750, -1, 0, "Февраль План"},
        {0x60001C8, 1, 54026, kDec31, -1, 0, "Декабрь План"},
        {0x60001CD, 0, 0, 0, -2, 0, "Итог План"},
        {0x60001CE, 0, 0, 0, -2, 0, "Итог Факт"},
        {0x60001CF, 0, 0, 0, -2, 0, "Итог Отклонение"},
    };
    // Drops what was recorded before, so that the calls and notes checked below come from this one
    // run.
    Host().transcript().Clear();
    const test_quilmar_windows::ColumnsView view = Columns(Year());
    EXPECT_EQ(view.built, 1);
    EXPECT_EQ(view.gridCreated, 1);
    // One balance, 12 months of 5 columns and 3 totals make 64 ids, and 0x6000190 + 64 is
    // 0x60001D0.
    EXPECT_EQ(view.colIdEnd, 0x60001D0u);
    // 1 May finds the May plan, 0x6000191 + 20. 15 May finds nothing, because a date matches a
    // period by its first day.
    EXPECT_EQ(view.found[0], 0x60001A5u);
    EXPECT_EQ(view.found[1], 0u);
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.id);
        const test_quilmar_windows::ColumnView* column = Column(view, e.id);
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->kind, e.kind);
        EXPECT_EQ(column->from, e.from);
        EXPECT_EQ(column->to, e.to);
        EXPECT_EQ(column->source, e.source);
        EXPECT_EQ(column->hideDeviation, e.hide);
        EXPECT_STREQ(column->caption, e.caption);
        // An empty caption stands for a column outside the grid, for which the view keeps its -1
        // and zero flags.
        EXPECT_EQ(column->decimals, *e.caption ? 6 : -1);
        EXPECT_EQ(column->shownDecimals, *e.caption ? 2 : -1) << "the currency's decimals";
        EXPECT_EQ(column->gridFlags, *e.caption ? 0xad : 0);
    }
    // Every column's sum field is given the budget's currency: shown with its decimals, stored at its own scale.
    EXPECT_EQ(CallsOf("DEZORAV.f_GetValSm_(BdjStr_Val, Bdj_Sm").size(), 0x60001D0u - kBalance);
    EXPECT_EQ(NotesOf("grid column 0x6000190 "), std::vector<std::string>{"grid column 0x6000190 Вх.Сальдо План"});
    EXPECT_EQ(NotesOf("grid column 0x6000191 "), std::vector<std::string>{"grid column 0x6000191 Январь План"});
    // The hidden deviation of the second source keeps its id but never reaches the grid.
    EXPECT_TRUE(NotesOf("grid column 0x6000195 ").empty());
    EXPECT_TRUE(Boxes().empty());
}

// Leaving the facts out does not renumber anything: 0x6000192 is still the January fact with its
// kind, and merely has no grid field and so no caption.
TEST_F(BudgetColumns, WithoutShowFactOnlyPlanColumnsAreInTheGrid) {
    const test_quilmar_windows::ColumnsView view = Columns(Year(0));
    EXPECT_STREQ(Column(view, 0x6000191)->caption, "Январь План");
    EXPECT_EQ(Column(view, 0x6000192)->kind, 2);
    EXPECT_STREQ(Column(view, 0x6000192)->caption, "");
    EXPECT_STREQ(Column(view, 0x60001CD)->caption, "Итог План");
    EXPECT_STREQ(Column(view, 0x60001CE)->caption, "");
}

// Structure 20 has no fact sources, so each week is a single plan column and the ids rise by one
// per week. 1 May 2024 is a Wednesday, so week 18 loses its April days, and week 22 loses its June
// days at the end.
TEST_F(BudgetColumns, WeeksOfAMonthAreCutAtTheMonthEndOnlyInsideTheHorizon) {
    const test_quilmar_windows::ColumnsView view = Columns({101, 100, kMay15, 20, 1, 1, 0, {kMay1, kMay27, 0, 0}});
    ASSERT_EQ(view.built, 1);
    // The balance, five weeks with a plan each, three totals.
    EXPECT_EQ(view.colIdEnd, kBalance + 9);
    EXPECT_STREQ(Column(view, 0x6000191)->caption, "18 Неделя 01 мая:05 мая План");
    EXPECT_EQ(Column(view, 0x6000191)->to, kMay5);
    EXPECT_STREQ(Column(view, 0x6000195)->caption, "22 Неделя 27 мая:31 мая План");
    EXPECT_EQ(Column(view, 0x6000195)->from, kMay27);
    EXPECT_EQ(Column(view, 0x6000195)->to, kMay31);
    // 27 May begins the fifth week, so its column is the balance's id plus 5.
    EXPECT_EQ(view.found[1], 0x6000195u);
}

TEST_F(BudgetColumns, AWeekCrossingAMonthInsideTheHorizonIsSplitAndKeepsItsNumber) {
    // Four whole weeks fill 1 to 28 January and take the ids up to 0x6000194. The two halves of
    // week 5 follow as 0x6000195 and 0x6000196.
    const test_quilmar_windows::ColumnsView view = Columns({102, 100, kJan1, 20, 1, 1, 0, {kFeb1, 0, 0, 0}});
    ASSERT_EQ(view.built, 1);
    // Week 5 (29.01-04.02) becomes 29.01-31.01 and 01.02-04.02.
    const test_quilmar_windows::ColumnView* february = Column(view, view.found[0]);
    // The column is found by 1 February, which starts a period just when the week has been split
    // there; otherwise the lookup gives 0 and there is no such column.
    ASSERT_NE(february, nullptr);
    EXPECT_STREQ(february->caption, "5 Неделя 01 февраля:04 февраля План");
    // With one column per period, the id before is the other half of the same week.
    EXPECT_STREQ(Column(view, view.found[0] - 1)->caption, "5 Неделя 29 января:31 января План");
}

TEST_F(BudgetColumns, APeriodSetUpThatCannotBeLaidOutMakesNothing) {
    struct Case {
        int32_t horizon, columnPeriod;
    };
    // The cases are columns longer than the horizon, no horizon and no column period.
    for (const Case c : {Case{101, 102}, Case{0, 101}, Case{104, 0}}) {
        // Puts both numbers of the case into one trace value: 101 and 102 give 101102.
        SCOPED_TRACE(c.horizon * 1000 + c.columnPeriod);
        Host().transcript().Clear();
        const test_quilmar_windows::ColumnsView view = Columns({c.horizon, c.columnPeriod, kMar15, 10, 1, 1, 0, {}});
        EXPECT_EQ(view.built, 0);
        EXPECT_EQ(view.gridCreated, 0);
        // The end still equals the first id, so not even the balance or the totals were made.
        EXPECT_EQ(view.colIdEnd, kBalance);
        EXPECT_TRUE(NotesOf("grid column ").empty());
    }
}

// A temporary model (a view change, a nested window) takes the set-up and dies: the module-wide
// column tables of the open window stay.
TEST_F(BudgetColumns, DestroyingASecondModelLeavesTheColumnTables) {
    test_quilmar_windows::ColumnsRequest request = Year();
    // The first run, without a second model, gives the count that the second run has to match.
    const size_t entries = static_cast<size_t>(Columns(request).tableEntries);
    request.secondModel = 1;
    const test_quilmar_windows::ColumnsView view = Columns(request);
    EXPECT_EQ(view.tableEntries, static_cast<int32_t>(entries));
    EXPECT_EQ(view.found[0], 0x60001A5u);
    // Guards against two equal but empty tables: the balance and 60 month columns have entries,
    // which makes 61, while the totals have none.
    EXPECT_GT(entries, 60u);
}

// A line's fields after an edit: plan columns into the plan total (styled by note and mark), facts into
// the fact total, the opening balance into none; the deviation total is plan minus fact. The cells hold
// cents (2 accounting decimals), the fields 6 decimals.
TEST_F(BudgetColumns, ALinesTotalsAreRecomputedFromItsCells) {
    constexpr uint32_t kJanPlan = 0x6000191, kJanCash = 0x6000192, kJanBank = 0x6000194, kFebPlan = 0x6000196,
                       kPlanTotal = 0x60001CD, kFactTotal = 0x60001CE, kDeviationTotal = 0x60001CF;
    struct Case {
        const char* what;
        test_quilmar_windows::RecalcRequest::Put puts[6];
        int64_t values[6];  // balance, January plan, January bank, the three totals
        uint32_t noted, marked;
        // The styling calls name the columns in decimal: 100663697 is 0x6000191, the noted January
        // plan, and 100663702 is 0x6000196, the marked February plan.
        std::vector<std::string> styles;
    };
    // Going from 2 to 6 decimals multiplies by 10000. The plans 300 and 200 give 5000000, the
    // facts 40 and 5 give 450000, and their difference is 4550000. The balance of 1000 shows in
    // its own field and in no total, which the second case checks on its own.
    const Case cases[] = {
        {"plans, facts and a balance",
         {{kBalance, 1000}, {kJanPlan, 300}, {kJanCash, 40}, {kJanBank, 5}, {kFebPlan, 200}},
         {10000000, 3000000, 50000, 5000000, 450000, 4550000},
         kJanPlan,
         kFebPlan,
         {"KAVUNE.s_SetStyle_(null, 100663697, 8192)", "KAVUNE.s_SetStyle_(null, 100663702, 8194)"}},
        {"a balance alone", {{kBalance, 1000}}, {10000000, 0, 0, 0, 0, 0}, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_quilmar_windows::RecalcRequest request{Year(), 77, {}, c.noted, c.marked, {}};
        // Puts that a case leaves out have column 0, which the procedure skips.
        std::copy(std::begin(c.puts), std::end(c.puts), std::begin(request.puts));
        // Has to keep the order of `values` in the cases, since the two are compared by position.
        const uint32_t probes[] = {kBalance, kJanPlan, kJanBank, kPlanTotal, kFactTotal, kDeviationTotal};
        std::copy(std::begin(probes), std::end(probes), std::begin(request.probes));
        test_quilmar_windows::RecalcView view{};
        // Cleared for each case, or the styling calls of the case before would be counted again.
        Host().transcript().Clear();
        EXPECT_EQ(Call<test_quilmar_windows::f_RecalcLine_>(&request, &view), 1);
        EXPECT_EQ(std::vector<int64_t>(std::begin(view.values), std::end(view.values)),
                  std::vector<int64_t>(std::begin(c.values), std::end(c.values)));
        EXPECT_EQ(CallsOf("KAVUNE.s_SetStyle_"), c.styles);
    }
}

// In a running form the grid's columns carry their captions; binding puts each shown column's display
// field into the grid's total line, shows the column and captions it with its grid caption and "XX".
// Without show-fact the fact and deviation totals are not in the grid and are not bound.
TEST_F(BudgetColumns, BindingPutsTheShownColumnsDisplayFieldsIntoTheTotalLine) {
    // Structure 20 has no sources, so the grid holds the balance, four quarter plans and three
    // totals. The fact and deviation totals come last, so without them the shown columns are still
    // the first six ids in a row.
    const char* const captions[] = {"Вх.Сальдо План", "1 Квартал План", "2 Квартал План", "3 Квартал План",
                                    "4 Квартал План", "Итог План",      "Итог Факт",      "Итог Отклонение"};
    struct Case {
        uint8_t showFact;
        size_t shown;  // columns from 0x6000190 in the grid
    };
    for (const Case& c : {Case{1, 8}, Case{0, 6}}) {
        SCOPED_TRACE(c.showFact);
        // The closing has to be scripted before the call, which runs the form until it is closed.
        Host().windows().script().Close();
        Host().transcript().Clear();
        const test_quilmar_windows::ColumnsRequest request{104, 102, kJan1, 20, c.showFact, 1, 0, {}};
        Call<test_quilmar_windows::f_BindColumns_>(&request);

        std::vector<std::string> expected;
        // Spells a call as the transcript records it, with the column id in decimal: for the
        // balance's total, window.SetColumnTotal(0x9000001, 100663696, "Bdj_SSm1").
        const auto call = [](const char* operation, size_t i, const std::string& rest) {
            return std::string("window.") + operation + "(0x9000001, " + std::to_string(kBalance + i) + ", " + rest +
                   ")";
        };
        // The order of the calls counts. The captions of the whole grid come first, from building
        // the columns, and then binding makes its three calls column by column.
        for (size_t i = 0; i < c.shown; ++i)
            expected.push_back(call("ColumnCaption", i, "\"" + std::string(captions[i]) + "\""));
        for (size_t i = 0; i < c.shown; ++i) {
            // The display fields are numbered from 1, so the plan total at index 5 uses Bdj_SSm6.
            expected.push_back(call("SetColumnTotal", i, "\"Bdj_SSm" + std::to_string(i + 1) + "\""));
            expected.push_back(call("ShowColumn", i, "1"));
            expected.push_back(call("ColumnCaption", i, "\"" + std::string(captions[i]) + "XX\""));
        }
        EXPECT_EQ(CallsOfAny({"window.ColumnCaption", "window.SetColumnTotal", "window.ShowColumn"}), expected);
    }
}

// Budget 700 on structure 10 (a year of months from 15.03.2024): a plan of 01.02 with a note, an
// opening balance, a plan of 15.02 (no period starts then), a fact of 01.03 and a plan of 01.03
// linked to an adjustment.
class BudgetRows : public BudgetColumns {
protected:
    // From the five ids per month: the March plan is 0x6000191 + 10, and the first source's fact
    // follows it directly.
    static constexpr uint32_t kFebruaryPlan = 0x6000196, kMarchPlan = 0x600019B, kMarchCash = 0x600019C;

    void SetUp() override {
        BudgetColumns::SetUp();
        // Sums are stored with 6 decimals, so 1234567890 is 1234.567890 and 2000000 is 2.00. The
        // base set-up has to run first, as it creates these tables.
        Database().Execute(
            "INSERT INTO BdjParam (Bdj_Rcd, BdjP_DateB, BdjCh_Rcd, BdjP_Sm, BdjP_Add, BdjK_Rcd) VALUES "
            "(700, '2024-02-01', 77, 1234567890, 'x', 0), (700, '2024-02-15', 78, 100000000, '', 0), "
            "(700, '2024-03-01', 77, 2000000, '', 5);"
            "INSERT INTO BdjPSld (Bdj_Rcd, BdjP_DateB, BdjCh_Rcd, BdjP_Sm, BdjP_Add, BdjK_Rcd) VALUES "
            "(700, '2024-01-01', 77, 5000000, '', 0);"
            "INSERT INTO BdjResult (Bdj_Rcd, BdjP_DateB, BdjCh_Rcd, BdjR_Sm) VALUES (700, '2024-03-01', 77, "
            "30000000);");
    }
    // Takes the request by reference, because the procedure writes the probed sums back into it.
    test_quilmar_windows::RowsView Read(test_quilmar_windows::RowsRequest& request) {
        test_quilmar_windows::RowsView view{};
        EXPECT_EQ(Call<test_quilmar_windows::f_BudgetRows_>(&request, &view), 1);
        return view;
    }
    static test_quilmar_windows::RowsRequest Request(int32_t budget, uint8_t noPlan, int32_t withSums) {
        return {Year(),
                budget,
                noPlan,
                withSums,
                {{kFebruaryPlan, 77, 0},
                 {kBalance, 77, 0},
                 {kMarchPlan, 77, 0},
                 {kMarchCash, 77, 0},
                 {kFebruaryPlan, 78, 0}}};
    }
    // Computes a cell's key apart from the model's own code: the CRC-32 over the bytes of the
    // column id, started from the line number. Swapping the two would give another key.
    static uint32_t Key(uint32_t column, uint32_t line) { return rt::Crc32Update(line, &column, sizeof column); }
};

TEST_F(BudgetRows, RowsGoIntoTheirPeriodsColumnsInSmallestUnits) {
    test_quilmar_windows::RowsRequest request = Request(700, 0, 0);
    const test_quilmar_windows::RowsView view = Read(request);
    EXPECT_EQ(view.answer, 1);
    // In cents the sum is 123456.789, so rounding would have given 123457.
    EXPECT_EQ(request.probes[0].value, 123456) << "1234.567890 at 2 decimals, truncated";
    EXPECT_EQ(request.probes[1].value, 500) << "the balance under the empty date";
    EXPECT_EQ(request.probes[2].value, 200);
    EXPECT_EQ(request.probes[3].value, 3000) << "the fact in the first source's column";
    EXPECT_EQ(request.probes[4].value, 0) << "15.02 starts no period";
    // One text for several rows: an empty BdjP_Add makes no entry.
    ASSERT_EQ(view.textCount, 1);
    EXPECT_EQ(view.textKeys[0], Key(kFebruaryPlan, 77));
    EXPECT_STREQ(view.texts[0], "x");
    // The plan of 1 March is the one row with a nonzero BdjK_Rcd, so it alone is marked as
    // adjusted.
    ASSERT_EQ(view.adjustedCount, 1);
    EXPECT_EQ(view.adjusted[0], Key(kMarchPlan, 77));
    EXPECT_EQ(view.hasLine77, 1);
    EXPECT_TRUE(Boxes().empty());
}

// Summed apart by kind: as written the fact of 01.03 would add into the plan's entry of that date.
TEST_F(BudgetRows, TheAggregationKeepsEachRowKindApart) {
    struct Sum {
        int32_t line;
        uint16_t date;
        int32_t kind;
        int64_t value;
        bool operator==(const Sum&) const = default;
    };
    test_quilmar_windows::RowsRequest request = Request(700, 0, 1);
    const test_quilmar_windows::RowsView view = Read(request);
    std::vector<Sum> sums;
    for (int32_t i = 0; i < view.sumCount; ++i)
        sums.push_back({view.sums[i].line, view.sums[i].date, view.sums[i].kind, view.sums[i].value});
    // The entries come by line, then date, then kind. The balance has date 0 instead of its stored
    // 1 January. The plan of 15 February appears here although it finds no column, since summing
    // does not need a period.
    EXPECT_EQ(sums, (std::vector<Sum>{{77, 0, 4, 500},
                                      {77, kFeb1, 1, 123456},
                                      {77, kMar1, 1, 200},
                                      {77, kMar1, 2, 3000},
                                      {78, kFeb15, 1, 10000}}));
    EXPECT_EQ(request.probes[0].value, 0) << "summed, not put into cells";
}

TEST_F(BudgetRows, WithoutPlanRowsOrBudgetLittleIsRead) {
    // Leaving out the plan rows still lets the balance and the facts through, so their probes keep
    // the usual 500 and 3000.
    test_quilmar_windows::RowsRequest withoutPlan = Request(700, 1, 0);
    EXPECT_EQ(Read(withoutPlan).answer, 1);
    EXPECT_EQ(withoutPlan.probes[0].value, 0);
    EXPECT_EQ(withoutPlan.probes[1].value, 500);
    EXPECT_EQ(withoutPlan.probes[3].value, 3000);
    // Budget 0 is answered with 0 and leaves the cells empty.
    test_quilmar_windows::RowsRequest none = Request(0, 0, 0);
    EXPECT_EQ(Read(none).answer, 0);
    EXPECT_EQ(none.probes[1].value, 0);
}

TEST_F(BudgetRows, TheScaleFollowsTheAccountingDecimalsUpToSix) {
    struct Case {
        int decimals;
        int64_t february;
    };
    // The stored 1234.567890 gives 1234 at 0 decimals and 1234567890 at 6. Asking for 8 gives the
    // same number as 6, with no further multiplication by 100.
    for (const Case c : {Case{0, 1234}, Case{6, 1234567890}, Case{8, 1234567890}}) {
        SCOPED_TRACE(c.decimals);
        // The old rows go first, so that the one for currency code 0 is the only row the scale can
        // come from.
        Database().Execute("DELETE FROM SVal; INSERT INTO SVal (Val_Cd, Val_Nm, Val_Mn) VALUES (0, 'грн', " +
                           std::to_string(c.decimals) + ")");
        test_quilmar_windows::RowsRequest request = Request(700, 0, 0);
        Read(request);
        EXPECT_EQ(request.probes[0].value, c.february);
    }
}

}  // namespace
}  // namespace velta::test
