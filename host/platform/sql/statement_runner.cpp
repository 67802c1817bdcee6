/*
 * Runs the statements of a rewrite in order on one SQLite connection and stops at the first error.
 * Errors travel as text, with an empty string for success, so a helper's answer can be handed
 * straight on. A savepoint, when asked for, encloses the whole loop and not the single statements.
 */
#include "sql/statement_runner.h"

#include <memory>

namespace velta::sql {
namespace {

constexpr const char* kSavepoint = "velta_rewrite";

std::string Execute(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    // The text is copied before SQLite's own buffer is freed. If SQLite gave no message, the
    // result code supplies one.
    std::string error = rc == SQLITE_OK ? "" : (message ? message : sqlite3_errstr(rc));
    sqlite3_free(message);
    return error;
}

std::string RunOne(sqlite3* db, const std::string& sql, const ParameterBinder& bind) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
    // The statement is finalized on every way out, after the error text has been copied into the
    // result.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    if (std::string error = bind(raw); !error.empty()) return error;
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW) rc = sqlite3_step(raw);
    return rc == SQLITE_DONE ? "" : sqlite3_errmsg(db);
}

}  // namespace

std::string RunStatements(sqlite3* db, const RewriteResult& rewrite, const ParameterBinder& bind) {
    if (!rewrite.ok()) return rewrite.error;
    if (rewrite.call) return "{call " + rewrite.call->name + "} runs through ServerProcedures";
    if (rewrite.inSavepoint) {
        if (std::string error = Execute(db, std::string("SAVEPOINT ") + kSavepoint); !error.empty()) return error;
    }
    for (const std::string& sql : rewrite.statements) {
        std::string error = RunOne(db, sql, bind);
        if (error.empty()) continue;
        if (rewrite.inSavepoint) {
            // ROLLBACK TO undoes the changes but leaves the savepoint open, so RELEASE must
            // follow. The answers of both are ignored to keep the error that caused the failure.
            Execute(db, std::string("ROLLBACK TO ") + kSavepoint);
            Execute(db, std::string("RELEASE ") + kSavepoint);
        }
        return error;
    }
    return rewrite.inSavepoint ? Execute(db, std::string("RELEASE ") + kSavepoint) : "";
}

}  // namespace velta::sql
