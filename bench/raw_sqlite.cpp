#include "raw_sqlite.h"

#include <stdexcept>
#include <string>

namespace velta::bench {

RawTable::RawTable(const std::filesystem::path& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
    Execute(
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS raw (bookmark INTEGER PRIMARY KEY, rcd INTEGER, rec_rcd INTEGER, sm REAL);"
        "CREATE UNIQUE INDEX IF NOT EXISTS raw_1 ON raw (rcd);"
        "CREATE INDEX IF NOT EXISTS raw_2 ON raw (rec_rcd, rcd, bookmark);");
    scan_ = Prepare("SELECT rcd, rec_rcd, sm FROM raw ORDER BY rec_rcd, rcd, bookmark");
    key_ = Prepare("SELECT rcd, rec_rcd, sm FROM raw WHERE rcd = ?1");
    insert_ = Prepare("INSERT INTO raw (rcd, rec_rcd, sm) VALUES (?1, ?2, ?3)");
}

RawTable::~RawTable() {
    for (sqlite3_stmt* statement : {scan_, key_, insert_}) sqlite3_finalize(statement);
    sqlite3_close(db_);
}

sqlite3_stmt* RawTable::Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db_));
    return statement;
}

void RawTable::Execute(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
}

void RawTable::Seed(int64_t rows) {
    const std::string sql = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                            std::to_string(rows) +
                            ") INSERT INTO raw (rcd, rec_rcd, sm) SELECT i, i % 1000, i / 100.0 FROM n";
    Execute(sql.c_str());
}

int64_t RawTable::ScanByIndex() {
    int64_t rows = 0;
    Row row;
    while (sqlite3_step(scan_) == SQLITE_ROW) {
        row.rcd = sqlite3_column_int(scan_, 0);
        row.recRcd = sqlite3_column_int(scan_, 1);
        row.sum = static_cast<int64_t>(sqlite3_column_double(scan_, 2) * 100);
        ++rows;
    }
    sqlite3_reset(scan_);
    return rows;
}

bool RawTable::ReadKey(int32_t rcd, Row& out) {
    sqlite3_bind_int(key_, 1, rcd);
    const bool found = sqlite3_step(key_) == SQLITE_ROW;
    if (found) {
        out.rcd = sqlite3_column_int(key_, 0);
        out.recRcd = sqlite3_column_int(key_, 1);
        out.sum = static_cast<int64_t>(sqlite3_column_double(key_, 2) * 100);
    }
    sqlite3_reset(key_);
    return found;
}

void RawTable::InsertInOneTransaction(int32_t first, int64_t rows) {
    Execute("BEGIN IMMEDIATE");
    for (int64_t i = 0; i < rows; ++i) {
        sqlite3_bind_int(insert_, 1, static_cast<int>(first + i));
        sqlite3_bind_int(insert_, 2, static_cast<int>((first + i) % 1000));
        sqlite3_bind_double(insert_, 3, static_cast<double>(first + i) / 100.0);
        if (sqlite3_step(insert_) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
        sqlite3_reset(insert_);
    }
    Execute("COMMIT");
}

}  // namespace velta::bench
