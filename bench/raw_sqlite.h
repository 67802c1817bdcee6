// The benchmarks' yardstick: the table service's own table definition, worked with SQLite prepared
// statements alone, as a careful SQLite user would.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace velta::bench {

// Rows numbered `first` .. `first + count - 1`: Rcd = n, RecRcd = n % 1000, Sm = n / 100.
std::string SeedSql(const std::string& qualifiedTable, int64_t first, int64_t count);

// Answers, for table ?1 of `schema`, the SQL that created it and its indexes, in one text.
std::string DefinitionSql(const std::string& schema);

// Runs the statements of `sql`; a failure throws with SQLite's message.
inline void RunSql(sqlite3* db, const std::string& sql) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// The first column of the first row `sql` answers, as an integer; a failure or no row throws.
inline int64_t QueryInteger(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    const bool row = sqlite3_step(statement) == SQLITE_ROW;
    const int64_t value = row ? sqlite3_column_int64(statement, 0) : 0;
    sqlite3_finalize(statement);
    if (!row) throw std::runtime_error(sql + " answered no row");
    return value;
}

// A statement kept for the whole run; a failure throws with SQLite's message.
inline sqlite3_stmt* PreparePersistent(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    return statement;
}

class RawTable {
public:
    // A database of its own with the service's settings (WAL, full sync, no locking of the
    // connection around calls) holding table `name` created as the service creates it.
    RawTable(const std::filesystem::path& file, const std::string& name);
    ~RawTable();
    RawTable(const RawTable&) = delete;
    RawTable& operator=(const RawTable&) = delete;

    void Execute(const std::string& sql);
    const std::string& Name() const { return name_; }
    std::string Definition();

    // Reads every row in the order of index 2 (RecRcd, Rcd); answers the rows read.
    int64_t ScanByIndex();
    // The same within the part RecRcd = part.
    int64_t ScanPart(int32_t part);
    bool ReadKey(int32_t rcd);
    // The writes run inside a transaction the caller opened. An update or a delete reads the row
    // by its key first, as the table service positions on it, then writes it by its rowid.
    void Insert(int32_t rcd);
    bool UpdateSum(int32_t rcd, double sum);
    bool Delete(int32_t rcd);
    sqlite3* Handle() const { return db_; }

private:
    int64_t ReadAll(sqlite3_stmt* statement);
    // The rowid of the row with that key, every column read; 0 when there is none.
    int64_t RowidOfKey(int32_t rcd);
    bool Change(sqlite3_stmt* statement);

    std::string name_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* scan_ = nullptr;
    sqlite3_stmt* part_ = nullptr;
    sqlite3_stmt* key_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* update_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
};

}  // namespace velta::bench
