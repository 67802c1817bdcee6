/*
 * Runs one SQL text from preparation to finalisation and reports failure as text instead of
 * throwing. Arguments are bound by position, the first row's integer is kept if asked for, and the
 * remaining rows are stepped through and dropped. The statement is finalised on each path.
 */
#include "sqldata/product_procedures/procedure_statement.h"

#include <variant>

namespace velta::sql {

namespace {

void Bind(sqlite3_stmt* statement, int index, const CallValue& value) {
    struct Binder {
        sqlite3_stmt* statement;
        int index;
        void operator()(std::nullptr_t) const { sqlite3_bind_null(statement, index); }
        void operator()(int64_t v) const { sqlite3_bind_int64(statement, index, v); }
        void operator()(double v) const { sqlite3_bind_double(statement, index, v); }
        void operator()(const std::string& v) const {
            // SQLITE_TRANSIENT makes SQLite copy the text, so the binding does not depend on the
            // argument's lifetime.
            sqlite3_bind_text64(statement, index, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
    };
    std::visit(Binder{statement, index}, value);
}

}  // namespace

std::string RunProcedureStatement(sqlite3* db, std::string_view text, const std::vector<CallValue>& arguments,
                                  int64_t* answer) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, text.data(), static_cast<int>(text.size()), &statement, nullptr) != SQLITE_OK) {
        // The message is copied before finalising, because a later call on the connection may
        // replace it.
        std::string error = sqlite3_errmsg(db);
        sqlite3_finalize(statement);
        return error;
    }
    // This is the largest marker number, not how many markers appear: a text using only ?2 and ?6
    // gives 6. Surplus arguments are ignored.
    const int wanted = sqlite3_bind_parameter_count(statement);
    for (int i = 1; i <= wanted && static_cast<size_t>(i) <= arguments.size(); ++i)
        Bind(statement, i, arguments[static_cast<size_t>(i - 1)]);
    int step = sqlite3_step(statement);
    // The column must be read before the next step, which discards the current row.
    if (answer != nullptr) *answer = step == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
    while (step == SQLITE_ROW) step = sqlite3_step(statement);
    std::string error = step == SQLITE_DONE ? "" : sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    return error;
}

}  // namespace velta::sql
