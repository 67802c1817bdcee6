// The full-budget window's opening (60101: period columns, stored rows, the threaded prescan over the
// tree with the year's postings, the total line) on synthetic budgets of 10^4 and 10^5 lines with a
// year of 10^5 postings, beside raw SQLite reading the same plan rows and postings and summing them
// per line and period, the postings' item chains (ancestors included), in hash maps on one thread.
// Prints the median times and the median of the pairs' ratios window/raw as the case "window-open".
#include <sqlite3.h>

#include <string>
#include <unordered_map>

#include "bench_budget_window_exports.h"
#include "budget_bench.h"

namespace velta::bench {
namespace {

namespace bench_budget_window = decl::bench_budget_window;

constexpr int64_t kScale = 10'000;  // stored sums carry 6 decimals, the window's cells 2

// The budget's plan rows by line and month, and the postings of its year on its scheme accounts by
// item and month, every item's ancestors included.
class ThroughSqlite {
public:
    ThroughSqlite(sqlite3* db, const fixtures::BudgetFixture& budget) : db_(db) {
        plans_ = PreparePlanRows(db_, budget);
        postings_ = PreparePersistent(
            db_,
            "SELECT Prw_Dt, Prw_Kt, Prw_RcdCrdDt, Prw_RcdCrdKt, Prw_Sm, Srd_Dat FROM SrdPrw WHERE Srd_Stt = 0 AND "
            "Srd_Dat BETWEEN '2026-01-01' AND '2026-12-31' AND (Prw_Dt = ?1 OR Prw_Kt = ?2)");
        sqlite3_bind_int(postings_, 1, budget.debitAccount);
        sqlite3_bind_int(postings_, 2, budget.creditAccount);
        owners_ = PreparePersistent(db_, "SELECT XANL_RCD, XANL_OWN FROM XANL");
        debit_ = budget.debitAccount;
        credit_ = budget.creditAccount;
    }
    ~ThroughSqlite() {
        for (sqlite3_stmt* statement : {plans_, postings_, owners_}) sqlite3_finalize(statement);
    }
    ThroughSqlite(const ThroughSqlite&) = delete;
    ThroughSqlite& operator=(const ThroughSqlite&) = delete;

    // The plan total, in the window's units.
    int64_t Read() {
        std::unordered_map<uint64_t, int64_t> plans;
        int64_t total = 0;
        ForEachPlanRow(plans_, [&](int64_t line, int64_t month, int64_t stored) {
            plans[LineMonthKey(line, month)] += stored / kScale;
            total += stored / kScale;
        });
        std::unordered_map<int64_t, int64_t> owners;
        while (sqlite3_step(owners_) == SQLITE_ROW)
            owners[sqlite3_column_int64(owners_, 0)] = sqlite3_column_int64(owners_, 1);
        sqlite3_reset(owners_);
        std::unordered_map<uint64_t, int64_t> facts;
        const auto add = [&](int64_t item, int64_t month, int64_t sum) {
            for (int depth = 0; item != 0 && depth < 64; ++depth) {
                facts[LineMonthKey(item, month)] += sum;
                const auto owner = owners.find(item);
                item = owner != owners.end() ? owner->second : 0;
            }
        };
        while (sqlite3_step(postings_) == SQLITE_ROW) {
            const int64_t month = MonthOf(sqlite3_column_text(postings_, 5));
            const auto sum = static_cast<int64_t>(sqlite3_column_double(postings_, 4) * 100);
            if (sqlite3_column_int64(postings_, 0) == debit_) add(sqlite3_column_int64(postings_, 2), month, sum);
            if (sqlite3_column_int64(postings_, 1) == credit_) add(sqlite3_column_int64(postings_, 3), month, sum);
        }
        sqlite3_reset(postings_);
        return facts.empty() && plans.empty() ? -1 : total;
    }

private:
    sqlite3* db_;
    sqlite3_stmt* plans_ = nullptr;
    sqlite3_stmt* postings_ = nullptr;
    sqlite3_stmt* owners_ = nullptr;
    int64_t debit_ = 0;
    int64_t credit_ = 0;
};

}  // namespace
}  // namespace velta::bench

int main(int argc, char** argv) {
    using namespace velta::bench;
    return RunOverBudgetSizes(argc, argv, "window ms", [](int32_t customLeaves) {
        velta::fixtures::BudgetFixtureShape shape = YearBudgetShape(customLeaves, 1);
        shape.postings = kBudgetPostings;
        shape.bothSidesShare = 0.2;
        BudgetWorld world("velta-wbench", "BenchBudgetWindow", shape);
        auto* prepare = Procedure<bench_budget_window::f_PrepareWindow_>(*world.host);
        auto* open = Procedure<bench_budget_window::f_OpenWindow_>(*world.host);
        auto* close = Procedure<bench_budget_window::f_CloseWindow_>(*world.host);
        int64_t planTotal = 0;
        const Side window = InModuleSide(
            *world.host,
            [&] { Expect(prepare(world.budget.budget, world.budget.structure) == 1, "the window has no tree"); },
            [&] { Expect(open(&planTotal) == 1, "the window did not open"); });
        ThroughSqlite raw(world.connection->Handle(), world.budget);
        int64_t rawTotal = 0;
        const Side reading{nullptr, [&] { rawTotal = raw.Read(); }};
        const PairResult result = RunPairs(window, reading, kBudgetPairs);
        InModule(*world.host, close);
        const std::string differ = "the window's plan total " + std::to_string(planTotal) + " differs from the rows' " +
                                   std::to_string(rawTotal);
        Expect(rawTotal >= 0 && planTotal == rawTotal, differ.c_str());
        // 20 KEKV x the custom leaves: 10^4 and 10^5 leaf lines.
        PrintResult("window-open", static_cast<long long>(customLeaves) * kKekvLeaves, "lines", result);
    });
}
