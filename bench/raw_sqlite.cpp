/*
 * Runs the benchmarks' raw side on one SQLite connection: it creates the table and its indexes,
 * prepares six statements once and reuses them for each timed call. Reads bind a key or a part and
 * step through the rows, fetching the columns. Updates and deletes look the row up first and pass
 * its rowid to a second statement. The statements share the connection and are reset after each
 * use, so calls must come one at a time. Two free functions build SQL text for seeding a table and
 * for reading back its definition.
 */
#include "raw_sqlite.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace velta::bench {

// The recursion emits `first` before it tests the limit, so `count` must be at least 1. With first
// = 11 and count = 3 the limit is 13 and the rows are 11, 12 and 13. The table name goes in as
// given, so the caller quotes it.
std::string SeedSql(const std::string& qualifiedTable, int64_t first, int64_t count) {
    return "WITH RECURSIVE n(i) AS (SELECT " + std::to_string(first) + " UNION ALL SELECT i + 1 FROM n WHERE i < " +
           std::to_string(first + count - 1) + ") INSERT INTO " + qualifiedTable +
           " (Rcd, RecRcd, Sm) SELECT i, i % 1000, i / 100.0 FROM n";
}

// Sorting by name makes the texts of two databases comparable whatever order their objects were
// created in.
std::string DefinitionSql(const std::string& schema) {
    return "SELECT group_concat(sql, ';') FROM (SELECT sql FROM \"" + schema +
           "\".sqlite_master WHERE tbl_name = ?1 ORDER BY name)";
}

// The table is created unconditionally, so a file that already holds it makes the constructor
// throw.
RawTable::RawTable(const std::filesystem::path& file, const std::string& name) : name_(name) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
    const std::string table = "\"" + name + "\"";
    // Word for word what the service creates for the benchmark's descriptor.
    Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; CREATE TABLE " + table +
            " (\"bookmark\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Rcd\" INTEGER NOT NULL DEFAULT 0,"
            " \"RecRcd\" INTEGER NOT NULL DEFAULT 0, \"Sm\" REAL NOT NULL DEFAULT 0);"
            " CREATE UNIQUE INDEX \"" +
            name + "_index1\" ON " + table +
            " (\"Rcd\");"
            " CREATE INDEX \"" +
            name + "_index2\" ON " + table + " (\"RecRcd\", \"Rcd\")");
    // The readers fetch columns by position, so this order must match theirs.
    const std::string columns = "SELECT bookmark, Rcd, RecRcd, Sm FROM " + table;
    // Entries of index 2 end with the rowid, which bookmark aliases, so this order needs no
    // separate sort.
    scan_ = PreparePersistent(db_, columns + " ORDER BY RecRcd, Rcd, bookmark");
    part_ = PreparePersistent(db_, columns + " WHERE RecRcd = ?1 ORDER BY Rcd, bookmark");
    key_ = PreparePersistent(db_, columns + " WHERE Rcd = ?1");
    insert_ = PreparePersistent(db_, "INSERT INTO " + table + " (Rcd, RecRcd, Sm) VALUES (?1, ?2, ?3)");
    update_ = PreparePersistent(db_, "UPDATE " + table + " SET Sm = ?2 WHERE bookmark = ?1");
    delete_ = PreparePersistent(db_, "DELETE FROM " + table + " WHERE bookmark = ?1");
}

RawTable::~RawTable() {
    // Statements go first, because sqlite3_close refuses a connection that still has some.
    for (sqlite3_stmt* statement : {scan_, part_, key_, insert_, update_, delete_}) sqlite3_finalize(statement);
    sqlite3_close(db_);
}

void RawTable::Execute(const std::string& sql) { RunSql(db_, sql); }

// Every column is fetched as the service fetches it into the record.
int64_t RawTable::ReadAll(sqlite3_stmt* statement) {
    int64_t rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_int64(statement, 0));
        benchmark::DoNotOptimize(sqlite3_column_int(statement, 1));
        benchmark::DoNotOptimize(sqlite3_column_int(statement, 2));
        benchmark::DoNotOptimize(sqlite3_column_double(statement, 3));
        ++rows;
    }
    // The reset ends the read and readies the statement for its next binding.
    sqlite3_reset(statement);
    return rows;
}

std::string RawTable::Definition() {
    sqlite3_stmt* statement = PreparePersistent(db_, DefinitionSql("main"));
    sqlite3_bind_text(statement, 1, name_.c_str(), -1, SQLITE_TRANSIENT);
    std::string definition;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        // With no matching objects the aggregate still answers one row, holding NULL, and the
        // definition stays empty.
        if (const unsigned char* text = sqlite3_column_text(statement, 0))
            definition = reinterpret_cast<const char*>(text);
    }
    sqlite3_finalize(statement);
    return definition;
}

int64_t RawTable::ScanByIndex() { return ReadAll(scan_); }

int64_t RawTable::ScanPart(int32_t part) {
    sqlite3_bind_int(part_, 1, part);
    return ReadAll(part_);
}

bool RawTable::ReadKey(int32_t rcd) {
    sqlite3_bind_int(key_, 1, rcd);
    return ReadAll(key_) == 1;
}

// Rcd is unique, so one step suffices. Generated rowids start at 1, which leaves 0 free to mean no
// row.
int64_t RawTable::RowidOfKey(int32_t rcd) {
    sqlite3_bind_int(key_, 1, rcd);
    int64_t rowid = 0;
    if (sqlite3_step(key_) == SQLITE_ROW) {
        rowid = sqlite3_column_int64(key_, 0);
        benchmark::DoNotOptimize(sqlite3_column_int(key_, 1));
        benchmark::DoNotOptimize(sqlite3_column_int(key_, 2));
        benchmark::DoNotOptimize(sqlite3_column_double(key_, 3));
    }
    sqlite3_reset(key_);
    return rowid;
}

bool RawTable::Change(sqlite3_stmt* statement) {
    const int code = sqlite3_step(statement);
    // The result code is kept first, so the statement is reset even when the step failed and the
    // call throws.
    sqlite3_reset(statement);
    if (code != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
    return sqlite3_changes(db_) == 1;
}

void RawTable::Insert(int32_t rcd) {
    sqlite3_bind_int(insert_, 1, rcd);
    // The same formulas as the seeded rows: 10001 gives RecRcd 1 and Sm 100.01.
    sqlite3_bind_int(insert_, 2, rcd % 1000);
    sqlite3_bind_double(insert_, 3, rcd / 100.0);
    Change(insert_);
}

bool RawTable::UpdateSum(int32_t rcd, double sum) {
    const int64_t rowid = RowidOfKey(rcd);
    if (rowid == 0) return false;
    sqlite3_bind_int64(update_, 1, rowid);
    sqlite3_bind_double(update_, 2, sum);
    return Change(update_);
}

bool RawTable::Delete(int32_t rcd) {
    const int64_t rowid = RowidOfKey(rcd);
    if (rowid == 0) return false;
    sqlite3_bind_int64(delete_, 1, rowid);
    return Change(delete_);
}

}  // namespace velta::bench
