// The export of an open budget into BdjXML (the old rows of the station's key deleted, the tree
// walked, one row per keyed line and period written, in one transaction) on synthetic budgets of 10^4
// and 10^5 leaf lines with a tenth of the leaf cells of a year of months planned, beside raw SQLite
// deleting and inserting the same rows in one transaction with a prepared statement. Prints the
// median times and the median of the pairs' ratios export/raw as the case "budget-export".
#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "bench_budget_export_exports.h"
#include "budget_bench.h"

namespace velta::bench {
namespace {

namespace bench_budget_export = decl::bench_budget_export;

constexpr int32_t kRawKey = 1;

// The export's rows, read once, written again under a key of their own.
class ThroughSqlite {
public:
    ThroughSqlite(sqlite3* db, int32_t exportKey) : db_(db) {
        std::string columns;
        std::string places;
        sqlite3_stmt* info = PreparePersistent(db_, "SELECT name FROM pragma_table_info('BdjXML')");
        while (sqlite3_step(info) == SQLITE_ROW) {
            const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(info, 0));
            if (name == "bookmark") continue;
            columns += (columns.empty() ? "" : ", ") + name;
            places += places.empty() ? "?" : ", ?";
            ++width_;
        }
        sqlite3_finalize(info);
        sqlite3_stmt* read = PreparePersistent(db_, "SELECT " + columns + " FROM BdjXML WHERE BdjXML_Rcd = ?1");
        sqlite3_bind_int(read, 1, exportKey);
        while (sqlite3_step(read) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < width_; ++i) {
                const auto* text = sqlite3_column_text(read, i);
                row.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
            }
            rows_.push_back(std::move(row));
        }
        sqlite3_finalize(read);
        begin_ = PreparePersistent(db_, "BEGIN IMMEDIATE");
        commit_ = PreparePersistent(db_, "COMMIT");
        delete_ = PreparePersistent(db_, "DELETE FROM BdjXML WHERE BdjXML_Rcd = ?1");
        sqlite3_bind_int(delete_, 1, kRawKey);
        insert_ = PreparePersistent(db_, "INSERT INTO BdjXML (" + columns + ") VALUES (" + places + ")");
    }
    ~ThroughSqlite() {
        for (sqlite3_stmt* statement : {begin_, commit_, delete_, insert_}) sqlite3_finalize(statement);
    }
    ThroughSqlite(const ThroughSqlite&) = delete;
    ThroughSqlite& operator=(const ThroughSqlite&) = delete;

    size_t Rows() const { return rows_.size(); }
    void Write() {
        Step(begin_);
        Step(delete_);
        for (const std::vector<std::string>& row : rows_) {
            sqlite3_bind_int(insert_, 1, kRawKey);
            for (int i = 1; i < width_; ++i)
                sqlite3_bind_text(insert_, i + 1, row[i].c_str(), static_cast<int>(row[i].size()), SQLITE_STATIC);
            Step(insert_);
        }
        Step(commit_);
    }

private:
    void Step(sqlite3_stmt* statement) {
        const int done = sqlite3_step(statement);
        sqlite3_reset(statement);
        if (done != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
    }

    sqlite3* db_;
    int width_ = 0;
    std::vector<std::vector<std::string>> rows_;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
};

}  // namespace
}  // namespace velta::bench

int main(int argc, char** argv) {
    using namespace velta::bench;
    return RunOverBudgetSizes(argc, argv, "export ms", [](int32_t customLeaves) {
        BudgetWorld world("velta-xbench", "BenchBudgetExport", YearBudgetShape(customLeaves, 1));
        auto* open = Procedure<bench_budget_export::f_OpenForExport_>(*world.host);
        auto* exportRun = Procedure<bench_budget_export::f_Export_>(*world.host);
        auto* close = Procedure<bench_budget_export::f_CloseExport_>(*world.host);
        int32_t key = 0;
        InModule(*world.host, [&] {
            Expect(open(world.budget.budget, world.budget.structure) == 1, "the window has no tree");
            Expect(exportRun(&key) == 1, "the export failed");
        });
        ThroughSqlite raw(world.connection->Handle(), key);
        Expect(raw.Rows() != 0, "the export wrote no row");
        const Side exporting =
            InModuleSide(*world.host, nullptr, [&] { Expect(exportRun(&key) == 1, "the export failed"); });
        const Side writing{nullptr, [&] { raw.Write(); }};
        const PairResult result = RunPairs(exporting, writing, kBudgetPairs);
        InModule(*world.host, close);
        // 20 KEKV x the custom leaves: 10^4 and 10^5 leaf lines.
        PrintResult("budget-export", static_cast<long long>(customLeaves) * kKekvLeaves, "lines", result);
    });
}
