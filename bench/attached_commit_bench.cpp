// Writes that span a firm's file and the root attached to it, with the rollback journal (the two
// files commit together through a super-journal) beside WAL (each file commits on its own), both
// with full sync, timed in alternating pairs on files on disk. The cases: saves of one document
// (a row in each file, a transaction each; and a row in the firm's file alone), and an import (one transaction, a
// savepoint a record, a row in each file a record). Then what a second station meets while an import is open: the time
// it waits for a read of both files, with the writer's cache holding the import and with a small one that spills it.
// Prints the median times and the median of the pairs' ratios rollback/WAL.
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_options.h"
#include "paired_runs.h"
#include "raw_sqlite.h"

namespace velta::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kPairs = 5;
constexpr int kSaves = 200;
constexpr int kImportRecords = 20'000;
constexpr int kBusyMs = 10'000;
constexpr const char* kRow = "'a document''s row, as wide as a real one, with its text and its sums', 12345.67, 89";

class Station {
public:
    Station(const fs::path& folder, const char* journal, int64_t cacheKib) {
        Open(folder / "firm.db");
        RunSql(db_, "PRAGMA journal_mode=" + std::string(journal) + "; PRAGMA synchronous=FULL;" +
                        "PRAGMA cache_size=-" + std::to_string(cacheKib));
        RunSql(db_, "ATTACH '" + (folder / "root.db").string() + "' AS root; PRAGMA root.journal_mode=" + journal +
                        "; PRAGMA root.synchronous=FULL; PRAGMA root.cache_size=-" + std::to_string(cacheKib));
        RunSql(db_,
               "CREATE TABLE IF NOT EXISTS main.days (bookmark INTEGER PRIMARY KEY, text, sum, code);"
               "CREATE TABLE IF NOT EXISTS root.obligations (bookmark INTEGER PRIMARY KEY, text, sum, code);");
    }
    ~Station() { sqlite3_close(db_); }
    Station(const Station&) = delete;
    Station& operator=(const Station&) = delete;

    void Clear() { RunSql(db_, "DELETE FROM main.days; DELETE FROM root.obligations"); }

    void Saves(bool bothFiles) {
        const std::string rows = bothFiles ? Rows() : FirmRow();
        for (int i = 0; i < kSaves; ++i) RunSql(db_, "BEGIN IMMEDIATE;" + rows + "COMMIT");
    }

    void BeginImport() {
        RunSql(db_, "BEGIN IMMEDIATE");
        for (int i = 0; i < kImportRecords; ++i) RunSql(db_, "SAVEPOINT record;" + Rows() + "RELEASE record");
    }
    void Commit() { RunSql(db_, "COMMIT"); }

    // Milliseconds until a read of both files has answered.
    double ReadMs() {
        const auto start = std::chrono::steady_clock::now();
        RunSql(db_, "SELECT count(*) FROM main.days; SELECT count(*) FROM root.obligations");
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

private:
    void Open(const fs::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        sqlite3_busy_timeout(db_, kBusyMs);
    }
    static std::string FirmRow() {
        return std::string("INSERT INTO main.days (text, sum, code) VALUES (") + kRow + ");";
    }
    static std::string Rows() {
        return FirmRow() + "INSERT INTO root.obligations (text, sum, code) VALUES (" + kRow + ");";
    }

    sqlite3* db_ = nullptr;
};

struct Files {
    explicit Files(const char* name)
        : folder(fs::current_path() / ("velta-acbench-" + std::to_string(getpid()) + "-" + name)) {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~Files() { fs::remove_all(folder); }
    fs::path folder;
};

// What a second station waits for a read while the first holds an open import, then its commit.
void PrintReaderWait(const char* journal, const CacheSetting& cache) {
    Files files(journal);
    Station writer(files.folder, journal, cache.kib);
    Station reader(files.folder, journal, cache.kib);
    writer.BeginImport();
    double during = 0;
    try {
        during = reader.ReadMs();
    } catch (const std::runtime_error& error) {
        std::printf("%-9s %-6s a read during the import failed after %d ms: %s\n", journal, cache.name, kBusyMs,
                    error.what());
        writer.Commit();
        return;
    }
    writer.Commit();
    std::printf("%-9s %-6s read during the import %.3f ms\n", journal, cache.name, during);
}

}  // namespace
}  // namespace velta::bench

int main() {
    using namespace velta::bench;
    try {
        const CacheSetting& holds = kCaches[0];
        Files rollbackFiles("rollback");
        Files walFiles("wal");
        Station rollback(rollbackFiles.folder, "DELETE", holds.kib);
        Station wal(walFiles.folder, "WAL", holds.kib);
        PrintHeader("rollback ms");
        for (const bool both : {true, false})
            PrintResult(both ? "saves, both" : "saves, firm", kSaves, holds.name,
                        RunPairs({[&] { rollback.Clear(); }, [&] { rollback.Saves(both); }},
                                 {[&] { wal.Clear(); }, [&] { wal.Saves(both); }}, kPairs));
        PrintResult("import", kImportRecords, holds.name,
                    RunPairs({[&] { rollback.Clear(); },
                              [&] {
                                  rollback.BeginImport();
                                  rollback.Commit();
                              }},
                             {[&] { wal.Clear(); },
                              [&] {
                                  wal.BeginImport();
                                  wal.Commit();
                              }},
                             kPairs));
        for (const CacheSetting& cache : kCaches)
            for (const char* journal : {"DELETE", "WAL"}) PrintReaderWait(journal, cache);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
