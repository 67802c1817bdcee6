// The synthetic budgets of velta_budget_fixtures, written beside TestQuilmarRoutines (which keeps the
// budget's tables) and read back by the module's own readers: the stored rows by ReadRows, the facts by
// the data loader.
#include <zlib.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/budget_fixtures.h"
#include "full_bdj_routines.h"
#include "query_rows.h"
#include "quilmar_fixture.h"
#include "storage/schema_files.h"
#include "values/dates.h"
#include "windows_routines_exports.h"

namespace velta::test {
namespace {

namespace test_quilmar_windows = decl::test_quilmar_windows;
using fixtures::BudgetFixtureShape;
using fixtures::FixtureSums;

constexpr int32_t kPlanKind = 1;
constexpr int32_t kBalanceKind = 4;
// The tables a fixture writes.
const char* const kTables[] = {"Bdj",       "BdjStr", "BdjStrRcv", "BdjStrSchD", "BdjStrSchK", "BdjStrSchPr",
                               "Pls",       "TUVELO", "payek",     "SprFAnl",    "AnlAccord",  "AnlCard",
                               "AnlCrdRcv", "XANL",   "BdjParam",  "BdjPSld",    "SrdPrw"};

// Three levels of 10, 20 and 30 leaves under groups two deep, a quarter of months from 01.04.2024.
BudgetFixtureShape ThreeLevels(uint64_t seed) {
    BudgetFixtureShape shape;
    shape.levels = {{fixtures::kKindFund, 10, 2}, {fixtures::kKindKekv, 20, 2}, {1001, 30, 2}};
    shape.forbiddenShare = 0.2;
    shape.start = values::MakeDate(1, 4, 2024);
    shape.factSources = 2;
    shape.planShare = 0.05;
    shape.balanceShare = 0.02;
    shape.adjustmentShare = 0.3;
    shape.postings = 1500;
    shape.foreignShare = 0.2;
    shape.outsideShare = 0.1;
    shape.bothSidesShare = 0.2;
    shape.seed = seed;
    return shape;
}

class BudgetFixtures : public QuilmarTest {
protected:
    void SetUp() override {
        Start("TestQuilmarRoutines", Config("TestQuilmarRoutines"));
        storage::CreateSchemaTables(Database(), Host().config().resourceDir / "schema");
    }
    storage::Connection& Database() { return Service().Catalogue().WorkConnection(); }
    // Every row of the fixture's tables but its record number, which a table never reuses.
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (const char* table : kTables) {
            storage::Statement columns = Database().Prepare(std::string("SELECT * FROM ") + table);
            const int count = columns.ColumnCount();
            for (std::string& row :
                 QueryRows(Database(), std::string("SELECT * FROM ") + table + " ORDER BY bookmark", count))
                rows.push_back(std::string(table) + " " + row.substr(row.find('|') + 1));
        }
        return rows;
    }
    int64_t Count(const std::string& sql) {
        storage::Statement count = Database().Prepare(sql);
        return count.Step() ? count.ColumnInt(0) : -1;
    }
    void Clear() {
        for (const char* table : kTables) Database().Execute(std::string("DELETE FROM ") + table);
    }
    void ReadBackMatchesTheOracle(int32_t columns);
};

// The module lays out its own periods: months, and weeks split at month ends. One budget per test,
// as the module keeps a budget's periods while its dates and structure stay.
TEST_F(BudgetFixtures, TheBudgetReadBackGivesTheOraclesSums) { ReadBackMatchesTheOracle(101); }

TEST_F(BudgetFixtures, TheBudgetOfWeeksReadBackGivesTheOraclesSums) { ReadBackMatchesTheOracle(100); }

void BudgetFixtures::ReadBackMatchesTheOracle(int32_t columns) {
    BudgetFixtureShape shape = ThreeLevels(7);
    shape.columnPeriod = columns;
    fixtures::BudgetFixture budget;
    ASSERT_EQ(fixtures::WriteBudgetFixture(Database(), shape, budget), "");
    EXPECT_GT(budget.items, 1000);
    EXPECT_FALSE(budget.plans.empty());
    EXPECT_FALSE(budget.balances.empty());
    EXPECT_FALSE(budget.facts.empty());

    struct Read {
        FixtureSums plans;
        std::map<uint32_t, int64_t> balances;
        FixtureSums facts;
    } read;
    const auto row = [](void* context, int32_t line, uint16_t date, int32_t kind, int64_t value) {
        auto& sums = *static_cast<Read*>(context);
        if (kind == kPlanKind) sums.plans[{static_cast<uint32_t>(line), date}] += value;
        if (kind == kBalanceKind) sums.balances[static_cast<uint32_t>(line)] += value;
    };
    ASSERT_EQ(Call<test_quilmar_windows::f_StoredRowSums_>(budget.budget, budget.structure, shape.horizon,
                                                           shape.columnPeriod, shape.start, +row, &read),
              1);
    // ReadRows keeps the accounting currency's smallest unit.
    FixtureSums plans;
    for (const auto& [key, sum] : budget.plans) plans[key] = sum / 10'000;
    std::map<uint32_t, int64_t> balances;
    for (const auto& [line, sum] : budget.balances) balances[line] = sum / 10'000;
    EXPECT_EQ(read.plans, plans);
    EXPECT_EQ(read.balances, balances);

    const auto fact = [](void* context, uint32_t key, uint16_t period, int16_t, int64_t amount) {
        static_cast<Read*>(context)->facts[{key, period}] += amount;
    };
    EXPECT_EQ(Call<test_quilmar_windows::f_LoaderFacts_>(budget.budget, +fact, &read), 1);
    EXPECT_EQ(read.facts, budget.facts);
    EXPECT_TRUE(Boxes().empty());
}

// The window's tree reads each level's elements from the dictionary of its kind: every leaf of the
// fixture's levels, funds included, is an element of its level.
TEST_F(BudgetFixtures, EachLevelOfTheBudgetBuildsItsTreeLevel) {
    BudgetFixtureShape shape;
    shape.levels = {{fixtures::kKindFund, 3, 1}, {fixtures::kKindKekv, 4, 1}, {1001, 5, 1}};
    shape.start = values::MakeDate(1, 4, 2024);
    fixtures::BudgetFixture budget;
    ASSERT_EQ(fixtures::WriteBudgetFixture(Database(), shape, budget), "");
    char text[4096] = {};
    ASSERT_EQ(Call<decl::test_quilmar_full_bdj::f_FullBdjTree_>(budget.structure, 0, text, uint32_t{sizeof text}), 1);
    // A line per level, its elements each with "[", then the link rules and the receivers.
    std::vector<size_t> elements;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line) && !line.starts_with("rule") && !line.starts_with("rcv");)
        elements.push_back(static_cast<size_t>(std::count(line.begin(), line.end(), '[')));
    EXPECT_EQ(elements, (std::vector<size_t>{3, 4, 5})) << text;
}

TEST_F(BudgetFixtures, OneSeedGivesOneDatabase) {
    fixtures::BudgetFixture budget;
    ASSERT_EQ(fixtures::WriteBudgetFixture(Database(), ThreeLevels(3), budget), "");
    const std::vector<std::string> first = Rows();
    Clear();
    ASSERT_EQ(fixtures::WriteBudgetFixture(Database(), ThreeLevels(3), budget), "");
    EXPECT_EQ(Rows(), first);
    Clear();
    ASSERT_EQ(fixtures::WriteBudgetFixture(Database(), ThreeLevels(4), budget), "");
    EXPECT_NE(Rows(), first);
}

TEST_F(BudgetFixtures, BadParametersAreToldAndWriteNothing) {
    struct Case {
        std::vector<fixtures::FixtureLevel> levels;
        int32_t columnPeriod;
        const char* fault;
    };
    const Case cases[] = {
        {{}, 101, "A budget fixture needs at least one level."},
        {std::vector<fixtures::FixtureLevel>(21, {fixtures::kKindFund, 1, 0}), 101,
         "A budget fixture has at most 20 levels."},
        {{{fixtures::kKindFund, 3, 0}, {fixtures::kKindKekv, 0, 0}}, 101, "Level 2 has no leaf."},
        {{{7, 3, 0}}, 101, "Level 1 has a kind without a dictionary: 7."},
        {{{fixtures::kKindFund, 3, 0}}, 105, "The periods cannot be laid out: horizon 102, columns 105."},
        {{{fixtures::kKindFund, 3, 0}, {fixtures::kKindKekv, 3, 0, 0.5}},
         101,
         "Level 2 keeps leaves of kind 2 only in a custom dictionary."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        BudgetFixtureShape shape = ThreeLevels(1);
        shape.levels = c.levels;
        shape.columnPeriod = c.columnPeriod;
        fixtures::BudgetFixture budget;
        EXPECT_EQ(fixtures::WriteBudgetFixture(Database(), shape, budget), c.fault);
        EXPECT_TRUE(Rows().empty());
    }
}

TEST_F(BudgetFixtures, WeeksRunMondayToSundaySplitAtEveryMonthEnd) {
    BudgetFixtureShape shape = ThreeLevels(2);
    shape.levels = {{fixtures::kKindFund, 1, 0}};
    shape.columnPeriod = 100;
    shape.planShare = 1;
    shape.adjustmentShare = 0;
    fixtures::BudgetFixture budget;
    ASSERT_EQ(fixtures::WriteBudgetFixture(Database(), shape, budget), "");
    const std::vector<std::string> periods =
        QueryRows(Database(), "SELECT BdjP_DateB, BdjP_DateE FROM BdjParam ORDER BY BdjP_DateB", 2);
    // 13 calendar weeks of the second quarter of 2024, those of 29.04 and 27.05 split in two.
    ASSERT_EQ(periods.size(), 15U);
    EXPECT_EQ(periods[0], "2024-04-01|2024-04-07");
    EXPECT_EQ(periods[4], "2024-04-29|2024-04-30");
    EXPECT_EQ(periods[5], "2024-05-01|2024-05-05");
    EXPECT_EQ(periods[9], "2024-05-27|2024-05-31");
    EXPECT_EQ(periods[10], "2024-06-01|2024-06-02");
    EXPECT_EQ(periods[14], "2024-06-24|2024-06-30");
}

// A fund of one leaf (1000001) above a custom dictionary of two leaves, each under its own group
// (2000003 under 2000001, 2000004 under 2000002): every cell planned, so each leaf line and period
// has one row. The lines above a leaf of kind 2 take its sums negated; the leaf line keeps them.
TEST_F(BudgetFixtures, TheOracleAddsEveryLineToItsAncestorsAndTheTotalNegatingKind2Leaves) {
    const auto fold = [](uint32_t key, uint32_t id) {
        const unsigned char bytes[] = {static_cast<unsigned char>(id), static_cast<unsigned char>(id >> 8),
                                       static_cast<unsigned char>(id >> 16), static_cast<unsigned char>(id >> 24)};
        return ~static_cast<uint32_t>(crc32(~key, bytes, sizeof bytes));
    };
    const uint32_t fund = fold(0, 1000001);
    const uint32_t leaves[] = {fold(fold(fund, 2000001), 2000003), fold(fold(fund, 2000002), 2000004)};
    struct Case {
        double negativeShare;
        int64_t sign;
        int64_t kind2Entries;
    };
    for (const Case& c : {Case{0, 1, 0}, Case{1, -1, 2}}) {
        SCOPED_TRACE(c.negativeShare);
        Clear();
        BudgetFixtureShape shape = ThreeLevels(5);
        shape.levels = {{fixtures::kKindFund, 1, 0}, {1001, 2, 1, c.negativeShare}};
        shape.forbiddenShare = 0;
        shape.planShare = 1;
        shape.postings = 200;
        fixtures::BudgetFixture budget;
        ASSERT_EQ(fixtures::WriteBudgetFixture(Database(), shape, budget), "");
        EXPECT_EQ(Count("SELECT COUNT(*) FROM SprFAnl WHERE SprF_BDK = 2"), c.kind2Entries);

        FixtureSums expected;
        for (const uint32_t leaf : leaves) {
            const std::string line = std::to_string(static_cast<int32_t>(leaf));
            for (const std::string& row : QueryRows(
                     Database(),
                     "SELECT BdjP_DateB, SUM(BdjP_Sm) FROM BdjParam WHERE BdjCh_Rcd = " + line + " GROUP BY BdjP_DateB",
                     2)) {
                values::PlatformDate period = 0;
                ASSERT_TRUE(values::ParseDate(row.substr(0, row.find('|')), period));
                const int64_t sum = std::stoll(row.substr(row.find('|') + 1));
                expected[{leaf, period}] += sum;
                expected[{fund, period}] += c.sign * sum;
                expected[{0, period}] += c.sign * sum;
            }
        }
        EXPECT_EQ(budget.planLines, expected);

        // Facts: the leaf lines by ancestry key hold the forward keys' sums; the total their signed sum.
        int64_t total = 0;
        int64_t totalLine = 0;
        for (const auto& [key, amount] : budget.facts) total += c.sign * amount;
        for (const auto& [key, amount] : budget.factLines)
            if (key.first == 0) totalLine += amount;
        EXPECT_NE(total, 0);
        EXPECT_EQ(totalLine, total);
    }
}

}  // namespace
}  // namespace velta::test
