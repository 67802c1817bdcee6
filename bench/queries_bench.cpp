// Named statements through the module's TSimpleQuery beside raw SQLite prepared statements on the
// same connection, the two sides timed in alternating pairs: a parameterised select of one row
// read into the module's fields, and an insert (all of a run in one transaction). Each runs at 10^4
// and 10^5 rows (10^6 too with --large) with a page cache that holds the table and one that does
// not. Prints each case's median times and the median of the pairs' ratios query/raw.
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_host.h"
#include "bench_options.h"
#include "bench_queries_exports.h"
#include "core/linker.h"
#include "paired_runs.h"

namespace velta::bench {
namespace {

namespace bench_queries = decl::bench_queries;

constexpr int kPairs = 7;
constexpr int64_t kMaxExecutions = 10'000;
constexpr const char* kSelect = "SELECT Id AS Item_Id, Name AS Item_Name FROM Items WHERE Id = :Item_Min";
constexpr const char* kInsert = "INSERT INTO Inserted (Id, Name) VALUES (:Item_Min, 'x')";

template <class Decl>
typename Decl::Signature* Procedure(host::Host& host) {
    return reinterpret_cast<typename Decl::Signature*>(host.linker().Find(Decl::kModule, Decl::kName));
}

struct World : BenchHost {
    World() : BenchHost("velta-qbench", "bench-modules") {
        Load("BenchQueries");
        connection->Execute("CREATE TABLE Inserted (Id INTEGER, Name TEXT COLLATE VNOCASE)");
    }

    void Fill(int64_t rows) {
        connection->Execute("DROP TABLE IF EXISTS Items");
        connection->Execute("CREATE TABLE Items (Id INTEGER PRIMARY KEY, Name TEXT COLLATE VNOCASE)");
        connection->Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                            std::to_string(rows) + ") INSERT INTO Items SELECT i, 'item ' || i FROM n");
    }
};

// One statement text on both sides: the module's query and a raw prepared statement.
class Statement {
public:
    Statement(World& world, const char* text, int64_t rows, bool inTransaction)
        : world_(world), rows_(rows), executions_(std::min(rows, kMaxExecutions)), inTransaction_(inTransaction) {
        host::Host& host = *world_.host;
        Procedure<bench_queries::q_Close_>(host)();
        Procedure<bench_queries::q_Fill_>(host)();
        Expect(Procedure<bench_queries::q_Prepare_>(host)("QBench", text) == 1, "the statement does not prepare");
        min_ = Procedure<bench_queries::q_Min_>(host)();
        execute_ = Procedure<bench_queries::q_Execute_>(host);
        std::string positional = text;
        positional.replace(positional.find(":Item_Min"), std::strlen(":Item_Min"), "?");
        sqlite3* db = world_.connection->Handle();
        if (sqlite3_prepare_v3(db, positional.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &raw_, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(raw_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // `rowsEach` is what every execution must read.
    PairResult Run(int rowsEach) {
        const Side query{Clear(), [this, rowsEach] {
                             InTransaction([&](int32_t key) {
                                 *min_ = key;
                                 Expect(execute_() == rowsEach, "an execution read the wrong number of rows");
                             });
                         }};
        const Side raw{Clear(), [this, rowsEach] {
                           InTransaction([&](int32_t key) {
                               sqlite3_bind_int(raw_, 1, key);
                               int read = 0;
                               while (sqlite3_step(raw_) == SQLITE_ROW) {
                                   id_ = sqlite3_column_int(raw_, 0);
                                   const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(raw_, 1));
                                   std::strncpy(name_, name ? name : "", sizeof name_ - 1);
                                   ++read;
                               }
                               sqlite3_reset(raw_);
                               Expect(read == rowsEach, "an execution read the wrong number of rows");
                           });
                       }};
        return RunPairs(query, raw, kPairs);
    }

private:
    std::function<void()> Clear() {
        return [this] { world_.connection->Execute("DELETE FROM Inserted"); };
    }
    // Keys spread over the whole table.
    template <class Each>
    void InTransaction(Each each) {
        if (inTransaction_) world_.connection->Begin();
        const int64_t step = rows_ / executions_;
        for (int64_t i = 0; i < executions_; ++i) each(static_cast<int32_t>(i * step + 1));
        if (inTransaction_) world_.connection->Commit();
    }

    World& world_;
    int64_t rows_;
    int64_t executions_;
    bool inTransaction_;
    int32_t* min_ = nullptr;
    bench_queries::q_Execute_::Signature* execute_ = nullptr;
    sqlite3_stmt* raw_ = nullptr;
    int32_t id_ = 0;
    char name_[81] = {};
};

}  // namespace
}  // namespace velta::bench

int main(int argc, char** argv) {
    using namespace velta::bench;
    const auto sizes = SizesFromArguments(argc, argv);
    if (!sizes) return 2;
    try {
        World world;
        PrintHeader("query ms");
        for (int64_t rows : *sizes) {
            world.Fill(rows);
            for (const CacheSetting& cache : kCaches) {
                world.connection->Execute("PRAGMA cache_size=" + std::to_string(-cache.kib));
                PrintResult("select", rows, cache.name, Statement(world, kSelect, rows, false).Run(1));
                PrintResult("insert", rows, cache.name, Statement(world, kInsert, rows, true).Run(0));
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
