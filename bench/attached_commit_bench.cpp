// Writes through the engine's connection to a firm's file with the root attached, full sync, timed in
// alternating pairs on files on disk:
// - saves of one document writing both files (a transaction each), committed whole through the redo
//   record beside plain WAL, where each file commits on its own;
// - the same saves with the rollback journal (the files commit together through SQLite's
//   super-journal) beside plain WAL: what the other way would cost;
// - an import writing only the root (one transaction, a savepoint a record) with the root's changes
//   recorded beside without: what every write pays for the recording.
// Prints the median times and the median of the pairs' ratios.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "paired_runs.h"
#include "storage/connection.h"

namespace velta::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kPairs = 7;
constexpr int kSaves = 200;
constexpr int kImportRecords = 20'000;
constexpr std::chrono::milliseconds kBusy{10'000};
constexpr const char* kRow = "'a document''s row, as wide as a real one, with its text and its sums', 12345.67, 89";

enum class Files { kSpanWhole, kWal, kRollback };

class Station {
public:
    Station(const fs::path& folder, Files files) {
        fs::create_directories(folder / "firm");
        connection_ = std::make_unique<storage::Connection>(folder / "firm" / "velta.db", kBusy);
        connection_->Attach(folder / "velta.db", "root");
        if (files == Files::kRollback)
            connection_->Execute("PRAGMA main.journal_mode=DELETE; PRAGMA root.journal_mode=DELETE");
        connection_->Execute(
            "CREATE TABLE IF NOT EXISTS main.days (bookmark INTEGER PRIMARY KEY, text, sum, code);"
            "CREATE TABLE IF NOT EXISTS root.obligations (bookmark INTEGER PRIMARY KEY, text, sum, code);");
        if (files == Files::kSpanWhole) connection_->KeepSpansWhole("root", "FIRM_001");
    }

    void Clear() { connection_->Execute("DELETE FROM main.days; DELETE FROM root.obligations"); }

    void Saves() {
        for (int i = 0; i < kSaves; ++i) {
            connection_->Begin();
            connection_->Execute(FirmRow() + RootRow());
            connection_->Commit();
        }
    }

    void RootImport() {
        connection_->Begin();
        for (int i = 0; i < kImportRecords; ++i) {
            connection_->Begin();
            connection_->Prepare(RootRow()).Run();
            connection_->Commit();
        }
        connection_->Commit();
    }

private:
    static std::string FirmRow() {
        return std::string("INSERT INTO main.days (text, sum, code) VALUES (") + kRow + ");";
    }
    static std::string RootRow() {
        return std::string("INSERT INTO root.obligations (text, sum, code) VALUES (") + kRow + ");";
    }

    std::unique_ptr<storage::Connection> connection_;
};

struct Folder {
    explicit Folder(const char* name)
        : path(fs::current_path() / ("velta-acbench-" + std::to_string(getpid()) + "-" + name)) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    fs::path path;
};

Side Saves(Station& station) {
    return {[&] { station.Clear(); }, [&] { station.Saves(); }};
}

}  // namespace
}  // namespace velta::bench

int main() {
    using namespace velta::bench;
    try {
        const Folder wholeFolder("whole");
        const Folder walFolder("wal");
        const Folder rollbackFolder("rollback");
        Station whole(wholeFolder.path, Files::kSpanWhole);
        Station wal(walFolder.path, Files::kWal);
        Station rollback(rollbackFolder.path, Files::kRollback);
        PrintHeader("measured ms");
        PrintResult("both, redo", kSaves, "-", RunPairs(Saves(whole), Saves(wal), kPairs));
        PrintResult("both, rollback", kSaves, "-", RunPairs(Saves(rollback), Saves(wal), kPairs));
        PrintResult("root, recorded", kImportRecords, "-",
                    RunPairs({[&] { whole.Clear(); }, [&] { whole.RootImport(); }},
                             {[&] { wal.Clear(); }, [&] { wal.RootImport(); }}, kPairs));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
