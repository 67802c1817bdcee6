/*
 * Runs the statements of a rewrite in order through the caller's function and stops at the first
 * error, while its own savepoint commands go straight to sqlite3_exec.
 */
#include "sql/statement_runner.h"

namespace velta::sql {
namespace {

constexpr const char* kSavepoint = "velta_rewrite";

std::string Execute(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    // The message is copied before it is freed; sqlite3_free accepts null.
    std::string error = rc == SQLITE_OK ? "" : (message ? message : sqlite3_errstr(rc));
    sqlite3_free(message);
    return error;
}

}  // namespace

std::string RunStatements(sqlite3* db, const RewriteResult& rewrite, const StatementRun& run) {
    if (!rewrite.ok()) return rewrite.error;
    if (rewrite.call) return "{call " + rewrite.call->name + "} runs through ServerProcedures";
    if (rewrite.inSavepoint) {
        if (std::string error = Execute(db, std::string("SAVEPOINT ") + kSavepoint); !error.empty()) return error;
    }
    for (const std::string& sql : rewrite.statements) {
        std::string error = run(sql);
        if (error.empty()) continue;
        if (rewrite.inSavepoint) {
            // ROLLBACK TO undoes the changes but leaves the savepoint open, so RELEASE has to
            // follow. Their own errors are dropped in favour of the one that caused the rollback.
            Execute(db, std::string("ROLLBACK TO ") + kSavepoint);
            Execute(db, std::string("RELEASE ") + kSavepoint);
        }
        return error;
    }
    return rewrite.inSavepoint ? Execute(db, std::string("RELEASE ") + kSavepoint) : "";
}

}  // namespace velta::sql
