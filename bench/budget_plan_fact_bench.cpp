// The plan/fact window's opening in mode 1 (columns, grid base, plan lines and postings, the rows
// written with their sums, the group sums) on synthetic budgets of 10^4 and 10^5 leaf rows over a
// year of months with one fact source and 10^5 postings, beside raw SQLite reading the same plan rows
// and postings, summing them per line, item and month in hash maps and writing as many grid rows in
// one transaction. Prints the median times and the median of the pairs' ratios window/raw as the case
// "plan-fact-open".
#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <unordered_map>

#include "bench_plan_fact_exports.h"
#include "budget_bench.h"

namespace velta::bench {
namespace {

namespace bench_plan_fact = decl::bench_plan_fact;

constexpr int kColumns = 1 + 12 * 3 + 3;

// The budget's plan rows by line and month, its year's postings on the debit account by item and month,
// then `rows` grid rows of the window's columns written in one transaction.
class ThroughSqlite {
public:
    ThroughSqlite(sqlite3* db, const fixtures::BudgetFixture& budget) : db_(db) {
        RunSql(
            db_,
            "CREATE TEMP TABLE raw_grid (k INTEGER, p INTEGER, cd TEXT, nm TEXT, lev INTEGER, item INTEGER, "
            "icon INTEGER" +
                [] {
                    std::string sums;
                    for (int c = 1; c <= kColumns; ++c) sums += ", s" + std::to_string(c) + " INTEGER";
                    return sums;
                }() +
                ")");
        plans_ = PreparePlanRows(db_, budget);
        postings_ = PreparePersistent(db_,
                                      "SELECT Prw_RcdCrdDt, Prw_Sm, Srd_Dat FROM SrdPrw WHERE Srd_Stt = 0 AND "
                                      "Srd_Dat BETWEEN '2026-01-01' AND '2026-12-31' AND Prw_Dt = ?1");
        sqlite3_bind_int(postings_, 1, budget.debitAccount);
        std::string insert = "INSERT INTO raw_grid VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7";
        for (int c = 1; c <= kColumns; ++c) insert += ", ?" + std::to_string(7 + c);
        insert_ = PreparePersistent(db_, insert + ")");
    }
    ~ThroughSqlite() {
        for (sqlite3_stmt* statement : {plans_, postings_, insert_}) sqlite3_finalize(statement);
        sqlite3_exec(db_, "DROP TABLE raw_grid", nullptr, nullptr, nullptr);
    }
    ThroughSqlite(const ThroughSqlite&) = delete;
    ThroughSqlite& operator=(const ThroughSqlite&) = delete;

    // The plan total.
    int64_t Read(int64_t rows) {
        RunSql(db_, "DELETE FROM raw_grid");
        std::unordered_map<uint64_t, int64_t> plans;
        std::unordered_map<int64_t, int64_t> lines;
        int64_t total = 0;
        ForEachPlanRow(plans_, [&](int64_t line, int64_t month, int64_t sum) {
            plans[LineMonthKey(line, month)] += sum;
            lines[line] += sum;
            total += sum;
        });
        std::unordered_map<uint64_t, int64_t> facts;
        while (sqlite3_step(postings_) == SQLITE_ROW)
            facts[LineMonthKey(sqlite3_column_int64(postings_, 0), MonthOf(sqlite3_column_text(postings_, 2)))] +=
                static_cast<int64_t>(sqlite3_column_double(postings_, 1) * 1'000'000);
        sqlite3_reset(postings_);
        RunSql(db_, "BEGIN");
        auto line = lines.begin();
        for (int64_t n = 0; n < rows; ++n) {
            const int64_t sum = line != lines.end() ? line->second : 0;
            if (line != lines.end()) ++line;
            sqlite3_bind_int64(insert_, 1, n);
            sqlite3_bind_int64(insert_, 2, n / 20);
            sqlite3_bind_text(insert_, 3, "2210", -1, SQLITE_STATIC);
            sqlite3_bind_text(insert_, 4, "Line", -1, SQLITE_STATIC);
            sqlite3_bind_int(insert_, 5, 2);
            sqlite3_bind_int64(insert_, 6, n);
            sqlite3_bind_int(insert_, 7, 0);
            for (int c = 1; c <= kColumns; ++c) sqlite3_bind_int64(insert_, 7 + c, sum);
            if (sqlite3_step(insert_) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
            sqlite3_reset(insert_);
        }
        RunSql(db_, "COMMIT");
        return facts.empty() && plans.empty() ? -1 : total;
    }

private:
    sqlite3* db_;
    sqlite3_stmt* plans_ = nullptr;
    sqlite3_stmt* postings_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
};

}  // namespace
}  // namespace velta::bench

int main(int argc, char** argv) {
    using namespace velta::bench;
    return RunOverBudgetSizes(argc, argv, "window ms", [](int32_t customLeaves) {
        velta::fixtures::BudgetFixtureShape shape = YearBudgetShape(customLeaves, 0);
        shape.postings = kBudgetPostings;
        BudgetWorld world("velta-pfbench", "BenchPlanFact", shape);
        // The user may see every element of the analytics union.
        world.connection->Execute(
            "INSERT INTO UserOuObj (UsrObj_Type, UsrObj_Bp, UsrObj_Rcd, UsrOu_Role, UsrOu_CdUsr) "
            "SELECT 21, 0, PayEK_Rcd, 0, 1 FROM PayEK UNION ALL SELECT 9, 0, SprF_Rcd, 0, 1 FROM SprFAnl");
        auto* prepare = Procedure<bench_plan_fact::f_PreparePlanFact_>(*world.host);
        auto* open = Procedure<bench_plan_fact::f_OpenPlanFact_>(*world.host);
        auto* close = Procedure<bench_plan_fact::f_ClosePlanFact_>(*world.host);
        int64_t planTotal = 0;
        int64_t rows = 0;
        const Side window = InModuleSide(
            *world.host,
            [&] { Expect(prepare(world.budget.budget, world.budget.structure) == 1, "the window has no header"); },
            [&] { Expect(open(&planTotal, &rows) == 1, "the window has no grid base"); });
        ThroughSqlite raw(world.connection->Handle(), world.budget);
        int64_t rawTotal = 0;
        const Side reading{nullptr, [&] { rawTotal = raw.Read(rows); }};
        const PairResult result = RunPairs(window, reading, kBudgetPairs);
        InModule(*world.host, close);
        const std::string differ = "the window's plan total " + std::to_string(planTotal) + " over " +
                                   std::to_string(rows) + " rows" + " differs from the rows' " +
                                   std::to_string(rawTotal);
        Expect(rawTotal >= 0 && planTotal == rawTotal, differ.c_str());
        // 20 KEKV x the custom leaves: 10^4 and 10^5 leaf rows.
        PrintResult("plan-fact-open", static_cast<long long>(customLeaves) * kKekvLeaves, "rows", result);
    });
}
