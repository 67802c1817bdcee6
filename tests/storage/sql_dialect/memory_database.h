// An in-memory SQLite database with the dialect functions registered, for the dialect tests.
#pragma once

#include <sqlite3.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sql/sqlite_functions.h"
#include "sql/statement_runner.h"

namespace velta::sql::testing {

// Binds the parameters of one prepared statement; answers the error text, or empty.
using ParameterBinder = std::function<std::string(sqlite3_stmt* statement)>;

// A StatementRun that prepares each statement afresh, binds it, steps it to its end and finalises it.
inline StatementRun RunOnce(sqlite3* db, ParameterBinder bind) {
    return [db, bind = std::move(bind)](const std::string& sql) -> std::string {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
        if (std::string error = bind(raw); !error.empty()) return error;
        int rc = SQLITE_ROW;
        while (rc == SQLITE_ROW) rc = sqlite3_step(raw);
        return rc == SQLITE_DONE ? "" : sqlite3_errmsg(db);
    };
}

class MemoryDatabase {
public:
    MemoryDatabase() {
        sqlite3_open(":memory:", &db_);
        RegisterSqlFunctions(db_);
    }
    ~MemoryDatabase() { sqlite3_close(db_); }
    MemoryDatabase(const MemoryDatabase&) = delete;
    MemoryDatabase& operator=(const MemoryDatabase&) = delete;

    sqlite3* handle() const { return db_; }

    static std::string NoParameters(sqlite3_stmt*) { return {}; }

    // Runs statements that return no rows; the error text, or empty on success.
    std::string Exec(const std::string& sql) {
        char* message = nullptr;
        const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
        std::string error = rc == SQLITE_OK ? "" : (message ? message : sqlite3_errstr(rc));
        sqlite3_free(message);
        return error;
    }

    // Every row of one statement, values as text ("NULL" for null); an error gives one row
    // holding "error: <message>".
    std::vector<std::vector<std::string>> Rows(const std::string& sql, const ParameterBinder& bind = NoParameters) {
        sqlite3_stmt* statement = nullptr;
        std::vector<std::vector<std::string>> rows;
        int rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr);
        if (rc == SQLITE_OK) {
            if (const std::string error = bind(statement); !error.empty()) {
                sqlite3_finalize(statement);
                return {{"error: " + error}};
            }
            while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
                std::vector<std::string>& row = rows.emplace_back();
                for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                    row.emplace_back(text ? std::string(text, sqlite3_column_bytes(statement, i)) : "NULL");
                }
            }
        }
        if (rc != SQLITE_DONE) rows = {{"error: " + std::string(sqlite3_errmsg(db_))}};
        sqlite3_finalize(statement);
        return rows;
    }

    // The first column of the first row of a one-row query, or the error as in Rows.
    std::string Value(const std::string& sql) {
        const auto rows = Rows(sql);
        return rows.empty() ? "<no row>" : rows.front().front();
    }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace velta::sql::testing
