// The budget register's grid of key 0 over 10^5 budgets (its statement, the data set, index 2 by
// budget, the current row sought by its key) beside raw SQLite running the same text into a temporary
// table with that index and seeking the same row, on the same connection. Prints the median times and
// the median of the pairs' ratios as the case "grid_refresh".
#include <sqlite3.h>

#include <string>
#include <utility>

#include "bench_budget_register_exports.h"
#include "budget_bench.h"

namespace velta::bench {
namespace {

namespace bench_budget_register = decl::bench_budget_register;

constexpr int64_t kBudgets = 100'000;
constexpr int32_t kAllJournals = 0xFFFE;
constexpr int32_t kSought = 77'777;

// 10^5 budgets of structure 5 over five journals, each over a quarter.
void FillBudgets(sqlite3* db) {
    RunSql(db,
           "INSERT INTO BdjStr (BdjStr_Rcd, BdjStr_Cd, BdjStr_Nm, BdjStr_Grp) VALUES (5, 'S5', 'Структура', 1);"
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
               std::to_string(kBudgets) +
               ") INSERT INTO Bdj (Bdj_Rcd, BdjStr_Rcd, Bdj_Jrn, Bdj_DatStart, Bdj_DatEnd, Bdj_Nmr, Bdj_Add, "
               "Bdj_Stat, Bdj_CO) SELECT i, 5, i % 5, date('2024-01-01', '+' || (i % 365) || ' days'), "
               "date('2024-03-31', '+' || (i % 365) || ' days'), 'Б-' || i, 'Бюджет ' || i, i % 3, 0 FROM n");
}

// The grid's text into a temporary table with the index by budget, and the row sought.
class ThroughSqlite {
public:
    ThroughSqlite(sqlite3* db, const char* gridText)
        : db_(db), text_(std::string("CREATE TEMP TABLE grid AS ") + gridText) {}
    void Drop() { RunSql(db_, "DROP TABLE IF EXISTS temp.grid"); }
    bool Build() {
        sqlite3_stmt* fill = nullptr;
        Expect(sqlite3_prepare_v2(db_, text_.c_str(), -1, &fill, nullptr) == SQLITE_OK, sqlite3_errmsg(db_));
        const std::pair<const char*, int64_t> params[] = {
            {":sBdj_Jrn", kAllJournals}, {":sBdjStr_Rcd", 5}, {":sBdj_Otv", 0}, {":sBdj_Usr", 1}};
        for (const auto& [name, value] : params)
            if (const int at = sqlite3_bind_parameter_index(fill, name); at != 0) sqlite3_bind_int64(fill, at, value);
        const int stepped = sqlite3_step(fill);
        sqlite3_finalize(fill);
        Expect(stepped == SQLITE_DONE, sqlite3_errmsg(db_));
        RunSql(db_, "CREATE INDEX temp.grid_budget ON grid (Bdj_Rcd)");
        sqlite3_stmt* seek = nullptr;
        Expect(sqlite3_prepare_v2(db_, "SELECT * FROM temp.grid WHERE Bdj_Rcd = ?1", -1, &seek, nullptr) == SQLITE_OK,
               sqlite3_errmsg(db_));
        sqlite3_bind_int64(seek, 1, kSought);
        const bool found = sqlite3_step(seek) == SQLITE_ROW;
        sqlite3_finalize(seek);
        return found;
    }

private:
    sqlite3* db_;
    std::string text_;
};

}  // namespace
}  // namespace velta::bench

int main(int argc, char** argv) {
    using namespace velta::bench;
    return RunBudgetBench(argc, argv, "register ms", [] {
        BenchHost world("velta-rbench", "bench-modules");
        velta::storage::CreateSchemaTables(*world.connection, world.host->config().resourceDir / "schema");
        world.Load("BenchBudgetRegister");
        FillBudgets(world.connection->Handle());
        auto* refresh = Procedure<bench_budget_register::f_RefreshGrid_>(*world.host);
        const Side grid = InModuleSide(*world.host, nullptr, [&] {
            Expect(refresh(kAllJournals, 5, kSought) == 1, "the register's grid lacks the budget");
        });
        ThroughSqlite raw(world.connection->Handle(), Procedure<bench_budget_register::f_GridText_>(*world.host)());
        PrintResult("grid_refresh", kBudgets, "cold",
                    RunPairs(grid, {[&] { raw.Drop(); }, [&] { Expect(raw.Build(), "the raw grid lacks the budget"); }},
                             kBudgetPairs));
        InModule(*world.host, Procedure<bench_budget_register::f_ReleaseGrid_>(*world.host));
    });
}
