// The raw side of an import benchmark: the rows the import wrote to a table, kept as values, and
// their insert with one SQLite prepared statement.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_options.h"

namespace velta::bench {

// The rows of a table, -1 when they cannot be counted.
inline int64_t CountRows(sqlite3* db, const std::string& table) {
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, ("SELECT COUNT(*) FROM " + table).c_str(), -1, &count, nullptr);
    const int64_t rows = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int64(count, 0) : -1;
    sqlite3_finalize(count);
    return rows;
}

class BulkInsert {
public:
    BulkInsert(sqlite3* db, const std::string& table) : db_(db) {
        sqlite3_stmt* select = Prepare("SELECT * FROM " + table + " ORDER BY rowid");
        columns_ = sqlite3_column_count(select);
        std::string names;
        std::string marks;
        for (int i = 0; i < columns_; ++i) {
            names_.emplace_back(sqlite3_column_name(select, i));
            names += std::string(i ? ", " : "") + names_.back();
            marks += i ? ", ?" : "?";
        }
        while (sqlite3_step(select) == SQLITE_ROW) {
            for (int i = 0; i < columns_; ++i) values_.push_back(sqlite3_value_dup(sqlite3_column_value(select, i)));
        }
        sqlite3_finalize(select);
        insert_ = Prepare("INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")");
    }
    ~BulkInsert() {
        sqlite3_finalize(insert_);
        for (sqlite3_value* value : values_) sqlite3_value_free(value);
    }
    BulkInsert(const BulkInsert&) = delete;
    BulkInsert& operator=(const BulkInsert&) = delete;

    size_t rows() const { return values_.size() / static_cast<size_t>(columns_); }

    // Inserts the kept rows, inside a transaction the caller opened.
    void Insert() {
        for (size_t row = 0; row < rows(); ++row) InsertRow(row);
    }

    void InsertRow(size_t row) {
        for (int i = 0; i < columns_; ++i) sqlite3_bind_value(insert_, i + 1, Value(row, i));
        Expect(sqlite3_step(insert_) == SQLITE_DONE, "a raw insert failed");
        sqlite3_reset(insert_);
    }

    // The position of the column of that name among the kept row's.
    int Column(const std::string& name) const {
        for (int i = 0; i < columns_; ++i)
            if (names_[static_cast<size_t>(i)] == name) return i;
        throw std::runtime_error("the table has no column " + name);
    }

    sqlite3_value* Value(size_t row, int column) const { return values_[row * static_cast<size_t>(columns_) + column]; }

private:
    sqlite3_stmt* Prepare(const std::string& text) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, text.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        return statement;
    }
    sqlite3* db_;
    sqlite3_stmt* insert_ = nullptr;
    int columns_ = 0;
    std::vector<std::string> names_;
    std::vector<sqlite3_value*> values_;
};

// The work in one transaction; a failed commit stops the run.
inline void InOneTransaction(sqlite3* db, const std::function<void()>& work) {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    work();
    Expect(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK, "the raw commit failed");
}

}  // namespace velta::bench
