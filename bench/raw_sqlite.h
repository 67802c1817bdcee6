// The benchmarks' yardstick: the same table and work done with SQLite prepared statements alone.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>

namespace velta::bench {

struct Row {
    int32_t rcd = 0;
    int32_t recRcd = 0;
    int64_t sum = 0;
};

class RawTable {
public:
    // A database of its own with the engine's settings: WAL, full sync.
    explicit RawTable(const std::filesystem::path& file);
    ~RawTable();
    RawTable(const RawTable&) = delete;
    RawTable& operator=(const RawTable&) = delete;

    void Seed(int64_t rows);
    // Reads every row in the order of (recRcd, rcd); answers the rows read.
    int64_t ScanByIndex();
    bool ReadKey(int32_t rcd, Row& out);
    // Inserts rows with record numbers from `first` on, in one transaction.
    void InsertInOneTransaction(int32_t first, int64_t rows);

private:
    sqlite3_stmt* Prepare(const char* sql);
    void Execute(const char* sql);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* scan_ = nullptr;
    sqlite3_stmt* key_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
};

}  // namespace velta::bench
