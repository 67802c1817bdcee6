// Named statements through the query classes beside raw SQLite prepared statements on the same
// connection: 10^5 executions of a parameterised select of one row and of an insert (in one
// transaction). After the runs the ratios query/raw are printed; the aim is 1.5x.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench_queries_exports.h"
#include "core/host.h"
#include "core/linker.h"
#include "core/loader.h"
#include "platform/platform.h"
#include "ratio_reporter.h"
#include "storage/catalogue.h"
#include "tables/base_service.h"

namespace velta::bench {
namespace {

namespace q = decl::bench_queries;

constexpr int kExecutions = 100'000;
constexpr int kItems = 1000;
constexpr const char* kSelect = "SELECT Id AS Item_Id, Name AS Item_Name FROM Items WHERE Id = :Item_Min";
constexpr const char* kInsert = "INSERT INTO Inserted (Id, Name) VALUES (:Item_Min, 'x')";

template <class Decl>
typename Decl::Signature* Procedure(host::Host& host) {
    return reinterpret_cast<typename Decl::Signature*>(host.linker().Find(Decl::kModule, Decl::kName));
}

struct World {
    std::filesystem::path root = std::filesystem::temp_directory_path() / ("velta-qbench-" + std::to_string(getpid()));
    std::unique_ptr<host::Host> host;
    storage::Connection* connection = nullptr;

    World() {
        host::HostConfig config;
        config.dataRoot = root;
        config.moduleDir = host::ExecutableDirectory() / ".." / "bench-modules";
        config.developer = true;
        config.recordCalls = false;
        host = std::make_unique<host::Host>(config);
        if (host->loader().Load("BenchQueries") != 1) throw std::runtime_error("BenchQueries does not load");
        connection = &host->platform().baseService().Catalogue().WorkConnection();
        connection->Execute("CREATE TABLE Items (Id INTEGER PRIMARY KEY, Name TEXT COLLATE VNOCASE)");
        connection->Execute("CREATE TABLE Inserted (Id INTEGER, Name TEXT COLLATE VNOCASE)");
        connection->Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                            std::to_string(kItems) + ") INSERT INTO Items SELECT i, 'item ' || i FROM n");
    }
    ~World() {
        host.reset();
        std::filesystem::remove_all(root);
    }
};

World& TheWorld() {
    static World world;
    return world;
}

// Prepares the module's query on the text and runs `executions` with :Item_Min from 1 on.
void RunQueries(benchmark::State& state, const char* text, bool inTransaction) {
    World& w = TheWorld();
    host::Host& host = *w.host;
    Procedure<q::q_Close_>(host)();
    Procedure<q::q_Fill_>(host)();
    if (Procedure<q::q_Prepare_>(host)("QBench", text) != 1) state.SkipWithError("the statement does not prepare");
    int32_t* min = Procedure<q::q_Min_>(host)();
    auto execute = Procedure<q::q_Execute_>(host);
    for (auto _ : state) {
        if (inTransaction) w.connection->Begin();
        for (int i = 0; i < kExecutions; ++i) {
            *min = i % kItems + 1;
            if (execute(1, 1) != 1) state.SkipWithError("an execution failed");
        }
        if (inTransaction) w.connection->Commit();
    }
}

void RunRaw(benchmark::State& state, const char* text, bool inTransaction) {
    World& w = TheWorld();
    sqlite3* db = w.connection->Handle();
    sqlite3_stmt* statement = nullptr;
    std::string positional = text;
    positional.replace(positional.find(":Item_Min"), std::strlen(":Item_Min"), "?");
    if (sqlite3_prepare_v2(db, positional.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        state.SkipWithError(sqlite3_errmsg(db));
    for (auto _ : state) {
        if (inTransaction) w.connection->Begin();
        for (int i = 0; i < kExecutions; ++i) {
            sqlite3_bind_int(statement, 1, i % kItems + 1);
            while (sqlite3_step(statement) == SQLITE_ROW) {
                benchmark::DoNotOptimize(sqlite3_column_int(statement, 0));
                benchmark::DoNotOptimize(sqlite3_column_text(statement, 1));
            }
            sqlite3_reset(statement);
        }
        if (inTransaction) w.connection->Commit();
    }
    sqlite3_finalize(statement);
}

void Select_Query(benchmark::State& state) { RunQueries(state, kSelect, false); }
void Select_Raw(benchmark::State& state) { RunRaw(state, kSelect, false); }
void Insert_Query(benchmark::State& state) { RunQueries(state, kInsert, true); }
void Insert_Raw(benchmark::State& state) { RunRaw(state, kInsert, true); }

BENCHMARK(Select_Query)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Select_Raw)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Insert_Query)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Insert_Raw)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace velta::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    velta::bench::RatioReporter reporter({"Select", "Insert"}, "Query", "Raw", "/iterations:3");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
