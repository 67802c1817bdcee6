// The table service beside raw SQLite: an index scan of 10^6 rows, 10^5 keyed reads and 10^5
// inserts in one transaction. After the runs the ratios service/raw are printed; the aim is 2x.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "core/host.h"
#include "platform/platform.h"
#include "ratio_reporter.h"
#include "raw_sqlite.h"
#include "tables/base_service.h"

namespace velta::bench {
namespace {

constexpr int64_t kScanRows = 1'000'000;
constexpr int kKeyedReads = 100'000;
constexpr int64_t kInsertRows = 100'000;

// The obligations register's number, commitment and sum; index 1 on the number, 2 on commitment
// and number.
struct ServiceTable {
    int32_t rcd = 0;
    int32_t recRcd = 0;
    int64_t sum = 0;
    MeroFD fields[3];
    MeroFD* list[4] = {&fields[0], &fields[1], &fields[2], nullptr};
    TableDescr descriptor;

    explicit ServiceTable(const char* name) {
        static constexpr uint8_t kIndexes[] = {2, 1, 0x01, 0, 2, 0x42, 1, 0};
        const struct {
            const char* name;
            void* storage;
            uint32_t type;
        } specs[] = {{"Rcd", &rcd, kTypeInt32}, {"RecRcd", &recRcd, kTypeInt32}, {"Sm", &sum, kTypeSum}};
        for (int i = 0; i < 3; ++i) {
            fields[i].name = specs[i].name;
            fields[i].storage = specs[i].storage;
            fields[i].type = specs[i].type;
        }
        fields[2].decimals = 2;
        descriptor.name = name;
        descriptor.kind = kFdTable;
        descriptor.fields = list;
        descriptor.file = "QZSRV:DAT\\BENCH.DT";
        descriptor.indexes = kIndexes;
    }
};

struct World {
    std::filesystem::path root = std::filesystem::temp_directory_path() / ("velta-bench-" + std::to_string(getpid()));
    std::unique_ptr<host::Host> host;
    host::BaseServiceObject* service = nullptr;
    ServiceTable scanned{"BenchScan"};
    ServiceTable inserted{"BenchInsert"};
    std::unique_ptr<RawTable> rawScanned;
    std::unique_ptr<RawTable> rawInserted;

    World() {
        host::HostConfig config;
        config.dataRoot = root;
        config.recordCalls = false;
        config.firm = 0;
        host = std::make_unique<host::Host>(config);
        service = &host->platform().baseService();
        service->Open(&scanned.descriptor, 2);
        service->Open(&inserted.descriptor, 2);
        storage::Table& table = *service->TableOf(&scanned.descriptor);
        table.Database().Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                                 std::to_string(kScanRows) + ") INSERT INTO " + table.Location().schema +
                                 ".BenchScan (Rcd, RecRcd, Sm) SELECT i, i % 1000, i / 100.0 FROM n");
        rawScanned = std::make_unique<RawTable>(root / "raw-scan.db");
        rawScanned->Seed(kScanRows);
        rawInserted = std::make_unique<RawTable>(root / "raw-insert.db");
    }
    ~World() {
        service->Close(&scanned.descriptor);
        service->Close(&inserted.descriptor);
        host.reset();
        std::filesystem::remove_all(root);
    }
};

World& TheWorld() {
    static World world;
    return world;
}

void Scan_Service(benchmark::State& state) {
    World& w = TheWorld();
    TableDescr* table = &w.scanned.descriptor;
    w.service->SetIndex(table, 2);
    for (auto _ : state) {
        int64_t rows = 0;
        w.service->Top(table);
        while (w.service->Next(table)) ++rows;
        if (rows != kScanRows) state.SkipWithError("scan read the wrong number of rows");
    }
}

void Scan_Raw(benchmark::State& state) {
    World& w = TheWorld();
    for (auto _ : state)
        if (w.rawScanned->ScanByIndex() != kScanRows) state.SkipWithError("scan read the wrong number of rows");
}

// The same pseudo-random keys on both sides.
template <class Read>
void KeyedReads(benchmark::State& state, Read read) {
    for (auto _ : state) {
        std::mt19937 keys(42);
        std::uniform_int_distribution<int32_t> key(1, kScanRows);
        for (int i = 0; i < kKeyedReads; ++i)
            if (!read(key(keys))) state.SkipWithError("a key was not found");
    }
}

void KeyedReads_Service(benchmark::State& state) {
    World& w = TheWorld();
    TableDescr* table = &w.scanned.descriptor;
    w.service->SetIndex(table, 1);
    KeyedReads(state, [&](int32_t key) {
        w.scanned.rcd = key;
        return w.service->GetKey(table) != 0;
    });
}

void KeyedReads_Raw(benchmark::State& state) {
    World& w = TheWorld();
    Row row;
    KeyedReads(state, [&](int32_t key) { return w.rawScanned->ReadKey(key, row); });
}

void Insert_Service(benchmark::State& state) {
    World& w = TheWorld();
    TableDescr* table = &w.inserted.descriptor;
    storage::Connection& database = w.service->TableOf(table)->Database();
    int32_t next = 1;
    for (auto _ : state) {
        database.Begin();
        for (int64_t i = 0; i < kInsertRows; ++i, ++next) {
            w.inserted.rcd = next;
            w.inserted.recRcd = next % 1000;
            w.inserted.sum = next;
            if (!w.service->Insert(table)) state.SkipWithError("an insert failed");
        }
        database.Commit();
    }
}

void Insert_Raw(benchmark::State& state) {
    World& w = TheWorld();
    int32_t next = 1;
    for (auto _ : state) {
        w.rawInserted->InsertInOneTransaction(next, kInsertRows);
        next += static_cast<int32_t>(kInsertRows);
    }
}

BENCHMARK(Scan_Service)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Scan_Raw)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(KeyedReads_Service)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(KeyedReads_Raw)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Insert_Service)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Insert_Raw)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace velta::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    velta::bench::RatioReporter reporter({"Scan", "KeyedReads", "Insert"}, "Service", "Raw", "/iterations:3");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
