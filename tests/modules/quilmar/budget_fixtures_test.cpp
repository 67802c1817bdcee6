// The synthetic budgets of velta_budget_fixtures, written beside TestQuilmarRoutines (which keeps the
// budget's tables) and read back by the module's own readers: the stored rows by ReadRows, the facts by
// the data loader.
#include <string>
#include <vector>

#include "fixtures/budget_fixtures.h"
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
    void Clear() {
        for (const char* table : kTables) Database().Execute(std::string("DELETE FROM ") + table);
    }
};

TEST_F(BudgetFixtures, TheBudgetReadBackGivesTheOraclesSums) {
    const BudgetFixtureShape shape = ThreeLevels(7);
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
        {{{fixtures::kKindFund, 3, 0}}, 100, "The periods cannot be laid out: horizon 102, columns 100."},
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

}  // namespace
}  // namespace velta::test
