// The totals of a node that the export writes: which columns count, how facts of the year before are
// matched by date, and how a node of kind 2 is negated.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "budget_export.h"
#include "cell_store.h"

namespace velta::budget {
namespace {

// Day numbers: April and May of a year and the same months of the year before.
constexpr uint16_t kApr1 = 53782, kApr30 = 53811, kMay1 = 53812, kMay31 = 53842;
constexpr uint16_t kApr1Before = 53417, kApr30Before = 53446, kMay1Before = 53447, kMay31Before = 53477;
constexpr uint32_t kForward = 77;

TPeriod Period(uint16_t start, uint16_t end) { return {TDateRec::FromNum(start), TDateRec::FromNum(end)}; }

ExportColumn Plan(uint16_t start, uint16_t end, int64_t sum) { return {kColumnPlan, Period(start, end), {}, sum}; }
ExportColumn Fact(uint16_t start, uint16_t end, uint16_t startBefore, uint16_t endBefore, int64_t sum) {
    return {kColumnFact, Period(start, end), Period(startBefore, endBefore), sum};
}

// "start plan fact previous" per period, in date order.
std::vector<std::string> Rows(const NodeTotals& totals) {
    std::vector<std::string> rows;
    for (const auto& [start, sums] : totals)
        rows.push_back(std::to_string(start) + " " + std::to_string(sums.plan) + " " + std::to_string(sums.fact) + " " +
                       std::to_string(sums.previousFact));
    return rows;
}

TEST(BudgetExportTotals, ColumnsCountByTheirKindAndPeriodIntoOneRowPerPeriod) {
    const std::vector<ExportColumn> columns = {
        {kColumnBalance, Period(0, 0), {}, 9},
        Plan(kApr1, kApr30, 15),
        Fact(kApr1, kApr30, kApr1Before, kApr30Before, 4),
        // A second fact source of April adds into the same fact.
        Fact(kApr1, kApr30, kApr1Before, kApr30Before, 3),
        {kColumnDeviation, Period(kApr1, kApr30), {}, 8},
        // A period with nothing planned or spent writes no row.
        Plan(kMay1, kMay31, 0),
        Fact(kMay1, kMay31, kMay1Before, kMay31Before, 0),
    };
    const PreviousFacts none;
    EXPECT_EQ(Rows(TotalsOfNode(columns, none, kForward, false)),
              (std::vector<std::string>{std::to_string(kApr1) + " 15 7 0"}));
    EXPECT_EQ(Rows(TotalsOfNode(columns, none, kForward, true)),
              (std::vector<std::string>{std::to_string(kApr1) + " -15 -7 0"}));
}

// A fact of the year before counts within its period a year before, both ends included, under the
// node's forward key only; it alone makes a period's row.
TEST(BudgetExportTotals, FactsOfTheYearBeforeCountWithinTheirPeriodBothEndsIncluded) {
    const std::vector<ExportColumn> columns = {Fact(kApr1, kApr30, kApr1Before, kApr30Before, 0),
                                               Fact(kMay1, kMay31, kMay1Before, kMay31Before, 0)};
    const PreviousFacts previous = {{kForward, {kApr1Before, 1}},
                                    {kForward, {kApr30Before, 10}},
                                    {kForward, {kMay1Before, 100}},
                                    {kForward + 1, {kApr30Before, 1000}},
                                    {kForward, {static_cast<uint16_t>(kMay31Before + 1), 10000}}};
    EXPECT_EQ(Rows(TotalsOfNode(columns, previous, kForward, false)),
              (std::vector<std::string>{std::to_string(kApr1) + " 0 0 11", std::to_string(kMay1) + " 0 0 100"}));
    EXPECT_EQ(Rows(TotalsOfNode(columns, previous, kForward, true)),
              (std::vector<std::string>{std::to_string(kApr1) + " 0 0 -11", std::to_string(kMay1) + " 0 0 -100"}));
}

}  // namespace
}  // namespace velta::budget
