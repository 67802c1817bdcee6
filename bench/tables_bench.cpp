// The table service beside raw SQLite on the same table definition, the two sides timed in
// alternating pairs: keyed reads, index scans of the whole table and within parts, and inserts,
// updates of one non-key field and deletes in one transaction each. Every case runs at 10^4 and
// 10^5 rows (10^6 too with --large) with a page cache that holds the table and one that does not.
// Prints each case's median times and the median of the pairs' ratios service/raw, and how far
// each side's heap rises during a whole scan. The service's scans run inside one call into a
// module, as a module's loop does, so each scan steps one statement over one snapshot.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench_options.h"
#include "core/host.h"
#include "core/module_call.h"
#include "paired_runs.h"
#include "peak_memory.h"
#include "platform/platform.h"
#include "raw_sqlite.h"
#include "tables/base_service.h"

namespace velta::bench {
namespace {

constexpr int kPairs = 11;
constexpr int64_t kMaxWorkRows = 10'000;  // keys read and rows written per timed run
constexpr int kParts = 100;               // parts scanned per timed run (each rows / 1000 rows)

// The obligations register's number, commitment and sum; index 1 on the number, 2 on commitment
// and number.
struct ServiceTable {
    std::string name;
    int32_t rcd = 0;
    int32_t recRcd = 0;
    int64_t sum = 0;
    MeroFD fields[3];
    MeroFD* list[4] = {&fields[0], &fields[1], &fields[2], nullptr};
    TableDescr descriptor;

    explicit ServiceTable(std::string tableName) : name(std::move(tableName)) {
        static constexpr uint8_t kIndexes[] = {2, 1, 0x01, 0, 2, 0x42, 1, 0};
        const struct {
            const char* name;
            void* storage;
            uint32_t type;
        } columns[] = {{"Rcd", &rcd, kTypeInt32}, {"RecRcd", &recRcd, kTypeInt32}, {"Sm", &sum, kTypeSum}};
        for (int i = 0; i < 3; ++i) {
            fields[i].name = columns[i].name;
            fields[i].storage = columns[i].storage;
            fields[i].type = columns[i].type;
        }
        fields[2].decimals = 2;
        descriptor.name = name.c_str();
        descriptor.kind = kFdTable;
        descriptor.fields = list;
        descriptor.file = "QZSRV:DAT\\BENCH.DT";
        descriptor.indexes = kIndexes;
    }
};

struct Service {
    std::filesystem::path root = std::filesystem::temp_directory_path() / ("velta-bench-" + std::to_string(getpid()));
    std::unique_ptr<host::Host> host;
    host::BaseServiceObject* service = nullptr;

    Service() {
        host::HostConfig config;
        config.dataRoot = root;
        config.recordCalls = false;
        config.firm = 0;
        host = std::make_unique<host::Host>(config);
        service = &host->platform().baseService();
    }
    ~Service() {
        host.reset();
        std::filesystem::remove_all(root);
    }
};

// One size: the service's table and the raw one, seeded alike.
class Sides {
public:
    Sides(Service& host, int64_t rows)
        : host_(host), rows_(rows), table_("Bench" + std::to_string(rows)), work_(std::min(rows, kMaxWorkRows)) {
        host_.service->Open(&table_.descriptor, 2);
        storage::Table& table = *host_.service->TableOf(&table_.descriptor);
        qualified_ = "\"" + table.Location().schema + "\".\"" + table_.name + "\"";
        raw_ = std::make_unique<RawTable>(host_.root / ("raw-" + std::to_string(rows) + ".db"), table_.name);
        // A yardstick on another table would measure something else.
        storage::Statement definition = Database().Prepare(DefinitionSql(table.Location().schema));
        definition.Bind(1, table_.name);
        const std::string service = definition.Step() ? std::get<std::string>(definition.Column(0)) : "";
        if (service != raw_->Definition())
            throw std::runtime_error("the raw table differs from the service's:\n" + service + "\n" +
                                     raw_->Definition());
        ServiceSql(SeedSql(qualified_, 1, rows_));
        raw_->Execute(SeedSql("\"" + table_.name + "\"", 1, rows_));
        // Distinct keys in random order: with repeats some updates would find nothing to change.
        keys_.resize(static_cast<size_t>(rows_));
        std::iota(keys_.begin(), keys_.end(), 1);
        std::shuffle(keys_.begin(), keys_.end(), std::mt19937(42));
        keys_.resize(static_cast<size_t>(work_));
    }
    ~Sides() { host_.service->Close(&table_.descriptor); }
    Sides(const Sides&) = delete;
    Sides& operator=(const Sides&) = delete;

    void SetCache(int64_t kib) {
        const std::string size = std::to_string(-kib);
        storage::Table& table = *host_.service->TableOf(&table_.descriptor);
        ServiceSql("PRAGMA \"" + table.Location().schema + "\".cache_size=" + size);
        raw_->Execute("PRAGMA cache_size=" + size);
    }

    void RunAll(const char* cache) {
        cache_ = cache;
        ReportScanMemory();
        Report("keyed read", KeyedRead());
        Report("scan", Scan());
        Report("scan part", ScanParts());
        Report("insert", Insert());
        Report("update", Update());
        Report("delete", Delete());
    }

private:
    void Report(const char* work, std::pair<Side, Side> sides) {
        PrintResult(work, rows_, cache_, RunPairs(sides.first, sides.second, kPairs));
    }

    // Each side starts with its page cache emptied, so its growth includes filling the cache with
    // the pages the scan reads, alike on both.
    void ReportScanMemory() {
        const auto [service, raw] = Scan();
        sqlite3_db_release_memory(Database().Handle());
        const int64_t serviceKib = PeakGrowthKib(service.run);
        sqlite3_db_release_memory(raw_->Handle());
        const int64_t rawKib = PeakGrowthKib(raw.run);
        std::printf("%-14s %9lld %-9s %9lld KiB %8lld KiB\n", "scan peak", static_cast<long long>(rows_), cache_,
                    static_cast<long long>(serviceKib), static_cast<long long>(rawKib));
    }

    TableDescr* Descr() { return &table_.descriptor; }
    storage::Connection& Database() { return host_.service->TableOf(Descr())->Database(); }
    void ServiceSql(const std::string& sql) { Database().Execute(sql); }

    // Work in one transaction on each side.
    template <class Each>
    void ServiceTransaction(Each each) {
        Database().Begin();
        each();
        Database().Commit();
    }
    template <class Each>
    void RawTransaction(Each each) {
        raw_->Execute("BEGIN IMMEDIATE");
        each();
        raw_->Execute("COMMIT");
    }

    std::pair<Side, Side> KeyedRead() {
        return {{nullptr,
                 [this] {
                     host_.service->SetIndex(Descr(), 1);
                     for (int32_t key : keys_) {
                         table_.rcd = key;
                         Expect(host_.service->GetKey(Descr()) != 0, "a key was not found");
                     }
                 }},
                {nullptr, [this] {
                     for (int32_t key : keys_) Expect(raw_->ReadKey(key), "a key was not found");
                 }}};
    }

    std::pair<Side, Side> Scan() {
        return {{nullptr,
                 [this] {
                     host::ModuleCall call(*host_.host);
                     host_.service->SetIndex(Descr(), 2);
                     host_.service->Part(Descr(), 0, 0);
                     host_.service->Top(Descr());
                     int64_t rows = 0;
                     while (host_.service->Next(Descr())) ++rows;
                     Expect(rows == rows_, "the scan read the wrong number of rows");
                 }},
                {nullptr, [this] { Expect(raw_->ScanByIndex() == rows_, "the scan read the wrong number of rows"); }}};
    }

    std::pair<Side, Side> ScanParts() {
        const int64_t perPart = rows_ / 1000;
        return {{nullptr,
                 [this, perPart] {
                     host::ModuleCall call(*host_.host);
                     host_.service->SetIndex(Descr(), 2);
                     for (int32_t part = 0; part < kParts; ++part) {
                         table_.recRcd = part;
                         Expect(host_.service->Part(Descr(), 0, 1) != 0, "the part was refused");
                         host_.service->Top(Descr());
                         int64_t rows = 0;
                         while (host_.service->Next(Descr())) ++rows;
                         Expect(rows == perPart, "the part scan read the wrong number of rows");
                     }
                     host_.service->Part(Descr(), 0, 0);
                 }},
                {nullptr, [this, perPart] {
                     for (int32_t part = 0; part < kParts; ++part)
                         Expect(raw_->ScanPart(part) == perPart, "the part scan read the wrong number of rows");
                 }}};
    }

    // The new rows follow the seeded ones; each run first removes what the last one left.
    std::string RemoveAdded(const std::string& table) const {
        return "DELETE FROM " + table + " WHERE Rcd > " + std::to_string(rows_);
    }
    std::string ReAdd(const std::string& table) const {
        return RemoveAdded(table) + ";" + SeedSql(table, rows_ + 1, work_);
    }
    std::string RawName() const { return "\"" + table_.name + "\""; }

    std::pair<Side, Side> Insert() {
        return {{[this] { ServiceSql(RemoveAdded(qualified_)); },
                 [this] {
                     ServiceTransaction([this] {
                         for (int64_t i = 1; i <= work_; ++i) {
                             table_.rcd = static_cast<int32_t>(rows_ + i);
                             table_.recRcd = table_.rcd % 1000;
                             table_.sum = table_.rcd;
                             Expect(host_.service->Insert(Descr()) != 0, "an insert failed");
                         }
                     });
                 }},
                {[this] { raw_->Execute(RemoveAdded(RawName())); },
                 [this] {
                     RawTransaction([this] {
                         for (int64_t i = 1; i <= work_; ++i) raw_->Insert(static_cast<int32_t>(rows_ + i));
                     });
                 }}};
    }

    // Each run writes a new sum, so every update changes the row.
    std::pair<Side, Side> Update() {
        return {{nullptr,
                 [this] {
                     ++serviceSum_;
                     host_.service->SetIndex(Descr(), 1);
                     ServiceTransaction([this] {
                         for (int32_t key : keys_) {
                             table_.rcd = key;
                             Expect(host_.service->GetKey(Descr()) != 0, "a key was not found");
                             table_.sum = serviceSum_;
                             Expect(host_.service->Update(Descr()) != 0, "an update failed");
                         }
                     });
                 }},
                {nullptr, [this] {
                     ++rawSum_;
                     RawTransaction([this] {
                         for (int32_t key : keys_)
                             Expect(raw_->UpdateSum(key, static_cast<double>(rawSum_) / 100.0), "an update failed");
                     });
                 }}};
    }

    std::pair<Side, Side> Delete() {
        return {{[this] { ServiceSql(ReAdd(qualified_)); },
                 [this] {
                     host_.service->SetIndex(Descr(), 1);
                     ServiceTransaction([this] {
                         for (int64_t i = 1; i <= work_; ++i) {
                             table_.rcd = static_cast<int32_t>(rows_ + i);
                             Expect(host_.service->GetKey(Descr()) != 0, "a key was not found");
                             Expect(host_.service->Delete(Descr()) != 0, "a delete failed");
                         }
                     });
                 }},
                {[this] { raw_->Execute(ReAdd(RawName())); },
                 [this] {
                     RawTransaction([this] {
                         for (int64_t i = 1; i <= work_; ++i)
                             Expect(raw_->Delete(static_cast<int32_t>(rows_ + i)), "a delete failed");
                     });
                 }}};
    }

    Service& host_;
    int64_t rows_;
    ServiceTable table_;
    int64_t work_;
    std::string qualified_;
    std::unique_ptr<RawTable> raw_;
    std::vector<int32_t> keys_;
    const char* cache_ = "";
    int64_t serviceSum_ = 0;
    int64_t rawSum_ = 0;
};

}  // namespace
}  // namespace velta::bench

int main(int argc, char** argv) {
    using namespace velta::bench;
    const auto sizes = SizesFromArguments(argc, argv);
    if (!sizes) return 2;
    try {
        CountSqliteAllocations();
        Service host;
        PrintHeader("service ms");
        for (int64_t rows : *sizes) {
            Sides sides(host, rows);
            for (const CacheSetting& cache : kCaches) {
                sides.SetCache(cache.kib);
                sides.RunAll(cache.name);
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
