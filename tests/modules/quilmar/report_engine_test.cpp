// The budget report engine through TestQuilmarRoutines: a budget's period columns and their captions
// for each period set-up, the period of a date, the structure's account lines, the filter marks of
// the user's view, and the engine's own statement names.
#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "query_rows.h"
#include "quilmar_fixture.h"
#include "report_routines_exports.h"
#include "storage/schema_files.h"

namespace velta::test {
namespace {

namespace test_quilmar_report = decl::test_quilmar_report;

// Day numbers of 2024.
constexpr uint16_t kJan1 = 53691, kApr1 = 53782, kApr7 = 53788, kApr29 = 53810, kApr30 = 53811, kMay1 = 53812,
                   kMay5 = 53816, kMay6 = 53817, kMay12 = 53823, kMay20 = 53831, kMay27 = 53838, kMay31 = 53842,
                   kJun1 = 53843, kJun2 = 53844, kJun24 = 53866, kJun30 = 53872, kDec31 = 54056;
constexpr uint32_t kFirstId = 0x6000191;

// A name of 46 characters: captions with it are cut at 51.
const std::string kLongLine = "Расчетный счет в банке для бюджетных средств 1";

// Budgets 1 (a quarter of months from 15 April, structure 10: lines 1 "Касса" and 2 kLongLine), 2 (a
// quarter of weeks, structure 20, no lines), 3 (a quarter of years, structure 30), 4 (a year of years,
// structure 40). The user (1) has filter view 5 with two marked paths on budget 1, switched on, and
// view 0 on budget 2, switched on.
class BudgetReportEngine : public QuilmarTest {
protected:
    void SetUp() override {
        Start("TestQuilmarRoutines", Config("TestQuilmarRoutines"));
        storage::CreateSchemaTables(Database(), Host().config().resourceDir / "schema");
        Database().Execute(
            "INSERT INTO BdjStr (BdjStr_Rcd, BdjStr_PerTypG, BdjStr_PerTypP, BdjStr_AnlCrd, BdjStr_Val) VALUES "
            "(10, 102, 101, 77, 1), (20, 102, 100, 0, 1), (30, 102, 104, 0, 1), (40, 104, 104, 0, 1);"
            "INSERT INTO Bdj (Bdj_Rcd, BdjStr_Rcd, Bdj_DatStart, Bdj_DatEnd, Bdj_Cntr) VALUES "
            "(1, 10, '2024-04-15', '2024-06-30', 9), (2, 20, '2024-04-01', '2024-06-30', 0), "
            "(3, 30, '2024-04-01', '2024-06-30', 0), (4, 40, '2024-01-01', '2024-12-31', 0);"
            "INSERT INTO BdjStrSchPr (BdjStr_Rcd, BdjSPr_Npp, BdjSPr_Nm, BdjSPr_HideDl, BdjSPr_TCfg) VALUES "
            "(10, 2, '" +
            kLongLine +
            "', 0, 0), (10, 1, 'Касса', 0, 0);"
            "INSERT INTO BdjStrSchD (BdjStr_Rcd, BdjSS_Sch, BdjSPr_Npp) VALUES (10, 501, 1), (20, 501, 7);"
            "INSERT INTO BdjStrSchK (BdjStr_Rcd, BdjSS_Sch, BdjSPr_Npp) VALUES (10, 502, 2);"
            "INSERT INTO BdjNst (Bdj_Rcd, BdjNst_Usr, BdjNst_AccVd, BdjNst_FltCRC) VALUES "
            "(1, 1, 5, 1), (1, 2, 6, 0), (2, 1, 0, 1);"
            "INSERT INTO BdjAcc (BdjAcc_Usr, BdjAcc_BdjRcd, BdjAcc_CRCRcd) VALUES (5, 1, 1001), (5, 1, 1002), "
            "(5, 2, 1003), (6, 1, 1004);");
    }
    storage::Connection& Database() { return Service().Catalogue().WorkConnection(); }
    int64_t Count(const std::string& sql) {
        storage::Statement count = Database().Prepare(sql);
        return count.Step() ? count.ColumnInt(0) : -1;
    }

    test_quilmar_report::ReportView Load(int32_t budget, uint16_t date = 0) {
        test_quilmar_report::ReportRequest request{};
        request.budget = budget;
        request.dates[0] = date;
        return Load(request);
    }
    test_quilmar_report::ReportView Load(const test_quilmar_report::ReportRequest& request) {
        test_quilmar_report::ReportView view{};
        EXPECT_EQ(Call<test_quilmar_report::f_ReportEngine_>(&request, &view), 1);
        return view;
    }
};

struct ExpectedColumn {
    uint16_t start;
    int32_t kind;
    int32_t line;
    uint16_t to;
    const char* caption;
};

TEST_F(BudgetReportEngine, AQuarterOfMonthsGivesAPlanAndTwoColumnsPerAccountLineInEachMonth) {
    const std::vector<ExpectedColumn> expected = {
        {kApr1, 1, 0, kApr30, "Апрель План"},
        {kApr1, 2, 1, kApr30, "Апрель Касса"},
        {kApr1, 2, 2, kApr30, "Апрель Расчетный счет в банке для бюджетных средств"},
        {kApr1, 3, 1, kApr30, "Апрель Отклонение Касса"},
        {kApr1, 3, 2, kApr30, "Апрель Отклонение Расчетный счет в банке для бюджет"},
        {kMay1, 1, 0, kMay31, "Май План"},
    };
    const test_quilmar_report::ReportView view = Load(1);
    EXPECT_EQ(view.structure, 10);
    ASSERT_EQ(view.count, 15);
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const test_quilmar_report::ReportColumnView& column = view.columns[i];
        EXPECT_EQ(column.start, expected[i].start);
        EXPECT_EQ(column.kind, expected[i].kind);
        EXPECT_EQ(column.line, expected[i].line);
        EXPECT_EQ(column.from, expected[i].start);
        EXPECT_EQ(column.to, expected[i].to);
        EXPECT_STREQ(column.caption, expected[i].caption);
    }
    EXPECT_EQ(view.columns[14].start, kJun1);
    EXPECT_EQ(view.columns[14].to, kJun30);
    EXPECT_STREQ(view.columns[14].caption, "Июнь Отклонение Расчетный счет в банке для бюджетны");
    // Ids count up in the order the columns were made: plan, then each line's account and deviation.
    EXPECT_EQ(view.columns[0].id, kFirstId);
    EXPECT_EQ(view.columns[1].id, kFirstId + 1);
    EXPECT_EQ(view.columns[3].id, kFirstId + 2);
    EXPECT_EQ(view.rebuilt, 1);
}

TEST_F(BudgetReportEngine, AQuarterOfWeeksCutsEveryWeekThatCrossesAMonthBeforeTheQuarterEnds) {
    const test_quilmar_report::ReportView view = Load(2);
    // 13 calendar weeks; those of 29 April and 27 May cross into the next month.
    ASSERT_EQ(view.count, 15);
    struct Period {
        size_t index;
        uint16_t from, to;
        const char* caption;
    };
    const Period periods[] = {
        {0, kApr1, kApr7, "14 Неделя 01 апреля:07 апреля План"},
        {4, kApr29, kApr30, "18 Неделя 29 апреля:30 апреля План"},
        {5, kMay1, kMay5, "18 Неделя 01 мая:05 мая План"},
        {6, kMay6, kMay12, "19 Неделя 06 мая:12 мая План"},
        {9, kMay27, kMay31, "22 Неделя 27 мая:31 мая План"},
        {10, kJun1, kJun2, "22 Неделя 01 июня:02 июня План"},
        {14, kJun24, kJun30, "26 Неделя 24 июня:30 июня План"},
    };
    for (const Period& period : periods) {
        SCOPED_TRACE(period.index);
        EXPECT_EQ(view.columns[period.index].from, period.from);
        EXPECT_EQ(view.columns[period.index].to, period.to);
        EXPECT_EQ(view.columns[period.index].kind, 1);
        EXPECT_STREQ(view.columns[period.index].caption, period.caption);
    }
}

TEST_F(BudgetReportEngine, PeriodTypesDecideWhetherThereAreColumnsAndWhichPeriodADateFindsIn) {
    struct Case {
        const char* name;
        int32_t budget;
        uint16_t date;
        int32_t count;
        int32_t rebuilt;
        uint16_t found, from, to;
    };
    const Case cases[] = {
        {"a date inside May", 1, kMay20, 15, 1, kMay1, kMay1, kMay31},
        {"the first day of the quarter, before the budget's own start", 1, kApr1, 15, 1, kApr1, kApr1, kApr30},
        {"a date outside every column", 1, kJan1, 15, 1, 0, 0, 0},
        {"a quarter of years", 3, kMay20, 0, 0, 0, 0, 0},
        {"a year of years", 4, kDec31, 1, 1, kJan1, kJan1, kDec31},
        {"a budget that is not there", 99, kMay20, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test_quilmar_report::ReportView view = Load(c.budget, c.date);
        EXPECT_EQ(view.count, c.count);
        EXPECT_EQ(view.rebuilt, c.rebuilt);
        EXPECT_EQ(view.found[0], c.found);
        EXPECT_EQ(view.foundFrom[0], c.from);
        EXPECT_EQ(view.foundTo[0], c.to);
    }
    EXPECT_STREQ(Load(4).columns[0].caption, "2024 Год План");
}

TEST_F(BudgetReportEngine, AnAccountFindsItsLineOnlyOnItsOwnSideOfItsOwnStructure) {
    test_quilmar_report::ReportRequest request{};
    request.budget = 1;
    request.accounts[0] = {501, 0};
    request.accounts[1] = {501, 1};
    request.accounts[2] = {502, 1};
    const test_quilmar_report::ReportView view = Load(request);
    EXPECT_EQ(view.accountLines[0], 1);
    EXPECT_EQ(view.accountLines[1], 0);
    EXPECT_EQ(view.accountLines[2], 2);
}

TEST_F(BudgetReportEngine, TheRecordFilterShowsMarkedPathsFlatRowsAndEverythingWhenNothingIsMarked) {
    struct Case {
        const char* name;
        int32_t budget;
        uint8_t sumsOnly;
        int32_t view, marks;
        int32_t answers[3];  // marked tree row 1001, unmarked tree row 2000, unmarked flat row 2000
    };
    const Case cases[] = {
        {"the user's view marks two paths of the budget", 1, 0, 5, 2, {62001, 62002, 62001}},
        {"a view without marks shows every row", 2, 0, 0, 0, {62001, 62001, 62001}},
        {"loaded for sums only, no marks are read", 1, 1, 0, 0, {62001, 62001, 62001}},
        {"the filter switched off answers nothing", 3, 0, 0, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_quilmar_report::ReportRequest request{};
        request.budget = c.budget;
        request.sumsOnly = c.sumsOnly;
        request.rows[0] = {1001, 0};
        request.rows[1] = {2000, 0};
        request.rows[2] = {2000, 1};
        const test_quilmar_report::ReportView view = Load(request);
        EXPECT_EQ(view.filterView, c.view);
        EXPECT_EQ(view.marks, c.marks);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(view.filter[i], c.answers[i]) << i;
    }
}

// Items 11, 12 and 13 are mapped onto paths 1001, 1002 and 1003; item 14 onto none yet (path 0).
// Budget 1's structure keeps its sums in currency 1.
TEST_F(BudgetReportEngine, PostingsAddIntoOneCellPerPathPeriodLineAndSide) {
    constexpr int64_t kOne = 1'000'000;          // 1.000000
    constexpr int64_t kRateThree = 300'000'000;  // 3.00000000
    test_quilmar_report::SumsRequest request{};
    request.budget = 1;
    request.items[0] = {11, 1001};
    request.items[1] = {12, 1002};
    request.items[2] = {13, 1003};
    request.items[3] = {14, 0};
    const test_quilmar_report::SumsRequest::Posting postings[] = {
        // Both sides mapped, in the structure's currency: the rate does not count.
        {kMay20, 100 * kOne, 1, kRateThree, 11, 12, 1, 2},
        // The same debit cell in the same period.
        {kMay31, 50 * kOne, 1, kRateThree, 11, 0, 1, 0},
        // Another currency: amount times rate.
        {kJun2, 10 * kOne, 2, 250'000'000, 13, 0, 1, 0},
        // An item that is no posting item adds nothing; an unmapped one adds to path 0.
        {kJun2, 7 * kOne, 1, 0, 99, 14, 1, 2},
    };
    std::copy(std::begin(postings), std::end(postings), request.postings);
    request.postingCount = static_cast<int32_t>(std::size(postings));
    request.cells[0] = {1001, 2, kMay1, 1, -1};
    request.cells[1] = {1002, 2, kMay1, 2, -1};
    request.cells[2] = {1003, 2, kJun1, 1, -1};
    request.cells[3] = {0, 2, kJun1, 2, -1};
    request.cells[4] = {1001, 1, kMay1, 1, -1};  // the plan kind: never written
    request.cells[5] = {1001, 2, kJun1, 1, -1};
    ASSERT_EQ(Call<test_quilmar_report::f_ReportSums_>(&request), 1);
    EXPECT_EQ(request.cells[0].sum, 150 * kOne);
    EXPECT_EQ(request.cells[1].sum, 100 * kOne);
    EXPECT_EQ(request.cells[2].sum, 25 * kOne);
    EXPECT_EQ(request.cells[3].sum, 7 * kOne);
    EXPECT_EQ(request.cells[4].sum, 0);
    EXPECT_EQ(request.cells[5].sum, 0);
}

// Both report tables hold rows of budgets 1 and 2 on this workstation and of budget 1 on another.
TEST_F(BudgetReportEngine, ClearingTakesTheWorkstationsRowsOfOneBudgetAndTheEnginesEndTakesTheRest) {
    const std::string station = std::to_string(Host().config().station);
    for (const char* table : {"BdjRepEx", "BdjRepSm"})
        Database().Execute(std::string("INSERT INTO ") + table + " (BdjR_Station, Bdj_Rcd) VALUES (" + station +
                           ", 1), (" + station + ", 1), (" + station + ", 2), (" + station + " + 1, 1)");
    // What the tables hold between the clearing and the engine's end.
    struct Between {
        std::function<void()> read;
        static void Call(void* context) { static_cast<Between*>(context)->read(); }
    };
    std::vector<int64_t> rows;
    Between between{[&] {
        for (const char* table : {"BdjRepEx", "BdjRepSm"})
            rows.push_back(Count(std::string("SELECT COUNT(*) FROM ") + table));
    }};
    ASSERT_EQ(Call<test_quilmar_report::f_ReportClear_>(1, &Between::Call, &between), 1);
    EXPECT_EQ(rows, (std::vector<int64_t>{2, 2}));
    for (const char* table : {"BdjRepEx", "BdjRepSm"})
        EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM ") + table + " WHERE BdjR_Station = " + station), 0) << table;
    EXPECT_EQ(Count("SELECT COUNT(*) FROM BdjRepSm"), 1);
}

TEST_F(BudgetReportEngine, PlanLinesAreReadForOneLineOrForEveryLineOfTheBudget) {
    Database().Execute(
        "INSERT INTO BdjParam (Bdj_Rcd, BdjCh_Rcd, BdjP_DateB, BdjP_DateE, BdjP_Sm, BdjK_Rcd, BdjP_Anl) VALUES "
        "(1, 1002, '2024-05-01', '2024-05-31', 5, 0, 0), (1, 1001, '2024-05-01', '2024-05-31', 7, 0, 0), "
        "(1, 1001, '2024-04-01', '2024-04-30', 9, 0, 0), (2, 1001, '2024-04-01', '2024-04-30', 1, 0, 0);"
        "INSERT INTO BdjPSld (Bdj_Rcd, BdjCh_Rcd, BdjP_DateB, BdjP_DateE, BdjP_Sm, BdjK_Rcd, BdjP_Anl) VALUES "
        "(1, 1001, '2024-04-15', '2024-06-30', 3, 0, 0), (2, 1001, '2024-04-01', '2024-06-30', 3, 0, 0);");
    struct Case {
        int32_t line;
        int32_t lines;
        std::vector<int32_t> keys;
    };
    const Case cases[] = {{0, 3, {1001, 1001, 1002}}, {1002, 1, {1002}}, {1003, 0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        int32_t lines = -2, balances = -2;
        int32_t keys[4] = {};
        int64_t total = 0;
        ASSERT_EQ(Call<test_quilmar_report::f_ReportPlanLines_>(1, c.line, &lines, &balances, keys, 4, &total), 1);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(std::vector<int32_t>(keys, keys + std::max(lines, 0)), c.keys);
        EXPECT_EQ(balances, 1);
    }
}

// A plan table keeps the amount's scaled integer in its column (100.000000 as 100000000): the engine
// reads it as such, not as a number of units to scale again.
TEST_F(BudgetReportEngine, PlanAmountsAreReadAsThePlanTableStoresThem) {
    Database().Execute(
        "INSERT INTO BdjParam (Bdj_Rcd, BdjCh_Rcd, BdjP_DateB, BdjP_DateE, BdjP_Sm, BdjK_Rcd, BdjP_Anl) VALUES "
        "(1, 1001, '2024-05-01', '2024-05-31', 100000000, 0, 0), (1, 1001, '2024-04-01', '2024-04-30', 2500000, 0, 0)");
    int32_t lines = 0, balances = 0;
    int32_t keys[2] = {};
    int64_t total = 0;
    ASSERT_EQ(Call<test_quilmar_report::f_ReportPlanLines_>(1, 0, &lines, &balances, keys, 2, &total), 1);
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(total, 102'500'000);
}

// Budget 1 (15.04-30.06.2024, structure 10 in currency 1: debit account 501 on line 1, credit 502 on
// line 2) over card 77: items 11 (level 1, element 100) owning 12 (level 2, element 200), and 13 (level
// 1, element 101); item 99 is another card's.
class BudgetReportPostings : public BudgetReportEngine {
protected:
    void SetUp() override {
        BudgetReportEngine::SetUp();
        Database().Execute(
            "INSERT INTO Pls (Pls_Rcd, Pls_Cd, Pls_CdAnl) VALUES (501, '501', 77), (502, '502', 77), "
            "(999, '999', 88);"
            "INSERT INTO XANL (XANL_RCD, XAnl_CdCrd, XAnl_Lvl, XANL_OWN, XAnl_RcdR) VALUES (11, 77, 1, 0, 100), "
            "(12, 77, 2, 11, 200), (13, 77, 1, 0, 101), (99, 88, 1, 0, 100);"
            "INSERT INTO SrdPrw (Srd_Rcd, Srd_Stt, Srd_Dat, Prw_Dt, Prw_Kt, Prw_RcdCrdDt, Prw_RcdCrdKt, Prw_Val, "
            "Prw_ValCur, Prw_Sm) VALUES "
            // Both sides on the structure's accounts, in its own currency: the rate does not count.
            "(1, 0, '2024-05-20', 501, 502, 12, 13, 1, 3, 100), "
            // The same debit row and period; the credit account is not the structure's.
            "(2, 0, '2024-05-25', 501, 999, 12, 0, 1, 3, 50), "
            // Another state, outside the period, accounts of no structure: never read.
            "(3, 0, '2024-07-10', 501, 502, 12, 13, 1, 1, 1000), (4, 1, '2024-05-21', 501, 502, 12, 13, 1, 1, 1000), "
            "(5, 0, '2024-05-22', 503, 504, 12, 13, 1, 1, 1000), "
            // Another currency: amount times rate.
            "(6, 0, '2024-06-02', 501, 999, 12, 0, 2, 2.5, 10)");
    }
};

TEST_F(BudgetReportPostings, PostingsOfThePeriodAddIntoTheCellsOfTheRowsTheirItemsWereMappedOnto) {
    constexpr int64_t kOne = 1'000'000;
    test_quilmar_report::PostingsRequest request{};
    request.budget = 1;
    request.mappings[0] = {2, 11, 200, 1001, -1};
    request.mappings[1] = {1, 0, 101, 1003, -1};
    request.itemPaths[0] = {12, 0};
    request.itemPaths[1] = {13, 0};
    request.itemPaths[2] = {11, 0};  // a posting item no row was mapped onto
    request.itemPaths[3] = {99, 0};  // no posting item
    request.cells[0] = {1001, 2, kMay1, 1, -1};
    request.cells[1] = {1003, 2, kMay1, 2, -1};
    request.cells[2] = {1001, 2, kJun1, 1, -1};
    request.cells[3] = {1001, 1, kMay1, 1, -1};  // the plan kind answers 0
    request.cells[4] = {1001, 2, kMay1, 2, -1};
    request.cells[5] = {0, 2, kMay1, 2, -1};
    ASSERT_EQ(Call<test_quilmar_report::f_ReportPostings_>(&request), 1);
    EXPECT_EQ(request.postings, 3);
    EXPECT_EQ(request.items, 3);
    EXPECT_EQ(request.mappings[0].mapped, 1);
    EXPECT_EQ(request.mappings[1].mapped, 1);
    const uint32_t paths[] = {1001, 1003, 0, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(request.itemPaths[i].pathKey, paths[i]) << request.itemPaths[i].item;
    const int64_t sums[] = {150 * kOne, 100 * kOne, 25 * kOne, 0, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(request.cells[i].sum, sums[i]) << i;
}

TEST_F(BudgetReportPostings, CompactPostingsGiveOneRowPerSideOnTheStructureInItsCurrency) {
    constexpr int64_t kOne = 1'000'000;
    constexpr uint16_t kMay25 = kMay20 + 5;
    test_quilmar_report::PostingsRequest request{};
    request.budget = 1;
    request.compact = 1;
    request.cells[0] = {0, 2, kMay1, 1, -1};
    ASSERT_EQ(Call<test_quilmar_report::f_ReportPostings_>(&request), 1);
    EXPECT_EQ(request.postings, 4);
    EXPECT_EQ(request.items, 3);
    struct Row {
        uint16_t date;
        int32_t account;
        int64_t item;
        int64_t amount;
        int16_t line;
    };
    const Row rows[] = {{kMay20, 501, 12, 100 * kOne, 1},
                        {kMay25, 501, 12, 50 * kOne, 1},
                        {kJun2, 501, 12, 25 * kOne, 1},
                        {kMay20, 502, 13, 100 * kOne, 2}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const test_quilmar_report::PostingsRequest::CompactRow& row = request.compactRows[i];
        EXPECT_EQ(row.date, rows[i].date);
        EXPECT_EQ(row.account, rows[i].account);
        EXPECT_EQ(row.item, rows[i].item);
        EXPECT_EQ(row.amount, rows[i].amount);
        EXPECT_EQ(row.line, rows[i].line);
    }
    // The compact rows are the window's: the accumulation reads only the full ones.
    EXPECT_EQ(request.cells[0].sum, 0);
}

// The accounting currency keeps 3 decimals: a fact of 1.234 is 1234 in the model and 1.234000 stored.
TEST_F(BudgetReportEngine, TheFactsOfTheDataModelGoToTheSumsTableScaledByTheAccountingDecimals) {
    Database().Execute("DELETE FROM SVal; INSERT INTO SVal (Val_Cd, Val_Nm, Val_Mn) VALUES (0, 'грн', 3)");
    const test_quilmar_report::FactCell facts[] = {{kMay1, 1001, 1234}, {kJun1, 1002, -5}};
    struct Reader {
        storage::Connection& database;
        std::vector<std::string> sums;
        static void Read(void* context) {
            auto* reader = static_cast<Reader*>(context);
            reader->sums = QueryRows(reader->database,
                                     "SELECT BdjR_Station, Bdj_Rcd, BdjR_StrRcd, BdjR_CRCRcd, BdjR_DtBeg, BdjR_DtEnd, "
                                     "BdjR_SmP, BdjR_SmF, BdjR_NppF FROM BdjRepSm ORDER BY BdjR_CRCRcd",
                                     9);
        }
    } reader{Database(), {}};
    int32_t levels = -1, listed = -1;
    ASSERT_EQ(Call<test_quilmar_report::f_ReportFill_>(1, facts, 2, &levels, &listed, &Reader::Read, &reader), 1);
    const std::string station = std::to_string(Host().config().station);
    EXPECT_EQ(reader.sums, (std::vector<std::string>{station + "|1|10|1001|2024-05-01|2024-05-31|0|1234000|0",
                                                     station + "|1|10|1002|2024-06-01|2024-06-30|0|-5000|0"}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM BdjRepSm"), 0);
}

TEST_F(BudgetReportEngine, TwoEnginesMadeOneAfterTheOtherNameTheirStatementsApart) {
    char first[64] = {};
    char second[64] = {};
    ASSERT_EQ(Call<test_quilmar_report::f_ReportEngineNames_>(first, second, 64), 1);
    const std::string one = first, two = second;
    ASSERT_TRUE(one.starts_with("qwBdjStrSch"));
    ASSERT_TRUE(two.starts_with("qwBdjStrSch"));
    EXPECT_EQ(std::stoi(two.substr(11)), std::stoi(one.substr(11)) + 1);
}

}  // namespace
}  // namespace velta::test
