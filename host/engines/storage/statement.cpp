/*
 * Runs prepared SQLite statements and turns their failures into StorageError. Step and
 * RunUnlessDuplicate share StepOnce, which does the connection's bookkeeping before a write
 * starts. A statement is either owned, and finalized at the end, or borrowed, and then reset and
 * marked free through inUse_ for its next user. The free functions convert between SqlValue and
 * SQLite's types on a bare sqlite3_stmt, and FailStatement is the common way out for failed binds
 * and steps.
 */
#include "storage/statement.h"

#include <string>
#include <utility>

#include "storage/connection.h"
#include "storage/storage_error.h"
#include "storage/write_faults.h"

namespace velta::storage {

Statement::Statement(Connection& connection, sqlite3_stmt* statement, bool* inUse, bool owned)
    : connection_(&connection), db_(connection.Handle()), statement_(statement), inUse_(inUse), owned_(owned) {
    if (inUse_) *inUse_ = true;
}

// The source is left without statement and flag, so its destructor does nothing and cannot free a
// statement the new object still uses.
Statement::Statement(Statement&& other) noexcept
    : connection_(other.connection_),
      db_(other.db_),
      statement_(std::exchange(other.statement_, nullptr)),
      inUse_(std::exchange(other.inUse_, nullptr)),
      owned_(std::exchange(other.owned_, false)) {}

Statement::~Statement() {
    if (!statement_) return;
    if (owned_) {
        sqlite3_finalize(statement_);
        return;
    }
    // A reset alone keeps the bound values, so they are cleared too; otherwise the next user would
    // inherit any parameter it does not bind. The flag is released last, once the statement is
    // ready again.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    if (inUse_) *inUse_ = false;
}

Statement& Statement::Bind(int index, const SqlValue& value) {
    BindValue(statement_, index, value);
    return *this;
}

bool Statement::Step() {
    const int code = StepOnce();
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    // Throws on every path, so the function needs no return here.
    FailStatement(statement_, code);
}

bool Statement::RunUnlessDuplicate() {
    const int code = StepOnce();
    if (code == SQLITE_DONE || code == SQLITE_ROW) return true;
    // The extended code tells a duplicate key from other broken constraints such as NOT NULL or
    // CHECK, which still throw. It is read before the reset, and the reset leaves the statement
    // ready to be bound and run again.
    const int extended = sqlite3_extended_errcode(db_);
    if (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY) {
        sqlite3_reset(statement_);
        return false;
    }
    FailStatement(statement_, code);
}

int Statement::StepOnce() {
    // A statement is busy from its first row until it finishes or is reset, so a write that
    // returns several rows through RETURNING is counted once, at its first step.
    if (sqlite3_stmt_busy(statement_) == 0 && sqlite3_stmt_readonly(statement_) == 0) {
        connection_->ResetScans();
        CountWrite(db_, sqlite3_sql(statement_));
    }
    return sqlite3_step(statement_);
}

void Statement::Run() {
    while (Step()) {
    }
}

// SQLite converts here: NULL reads as 0, so a caller that must tell the two apart uses Column.
int64_t Statement::ColumnInt(int column) const { return sqlite3_column_int64(statement_, column); }

SqlValue Statement::Column(int column) const { return ColumnValue(statement_, column); }

int Statement::ColumnCount() const { return sqlite3_column_count(statement_); }

void BindValue(sqlite3_stmt* statement, int index, const SqlValue& value) {
    int code = SQLITE_OK;
    if (std::holds_alternative<std::monostate>(value)) {
        code = sqlite3_bind_null(statement, index);
    } else if (auto* integer = std::get_if<int64_t>(&value)) {
        code = sqlite3_bind_int64(statement, index, *integer);
    } else if (auto* real = std::get_if<double>(&value)) {
        code = sqlite3_bind_double(statement, index, *real);
    } else if (auto* text = std::get_if<std::string>(&value)) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the value may be gone before the
        // statement runs. The explicit size keeps text with embedded zero bytes whole.
        code = sqlite3_bind_text64(statement, index, text->data(), text->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    } else {
        const auto& bytes = std::get<Blob>(value).bytes;
        code = sqlite3_bind_blob64(statement, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
    }
    if (code != SQLITE_OK) FailStatement(statement, code);
}

SqlValue ColumnValue(sqlite3_stmt* statement, int column) {
    SqlValue value;
    ReadColumn(statement, column, value);
    return value;
}

void ReadColumn(sqlite3_stmt* statement, int column, SqlValue& value) {
    // One call under the connection's mutex; the value's own accessors take none, which is safe
    // while one thread uses the connection, as every connection of the host is used.
    sqlite3_value* read = sqlite3_column_value(statement, column);
    switch (sqlite3_value_type(read)) {
        case SQLITE_INTEGER:
            value = sqlite3_value_int64(read);
            return;
        case SQLITE_FLOAT:
            value = sqlite3_value_double(read);
            return;
        case SQLITE_TEXT: {
            // The text is fetched before its size: fetching may convert it to UTF-8, and the size
            // must be that of the converted text.
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(read));
            const auto size = static_cast<size_t>(sqlite3_value_bytes(read));
            // A value that already holds a string keeps its buffer, which saves an allocation per
            // row when the caller reads into the same value again.
            if (auto* kept = std::get_if<std::string>(&value)) {
                kept->assign(text, size);
            } else {
                value = std::string(text, size);
            }
            return;
        }
        case SQLITE_BLOB: {
            const auto* bytes = static_cast<const unsigned char*>(sqlite3_value_blob(read));
            const auto size = static_cast<size_t>(sqlite3_value_bytes(read));
            if (auto* kept = std::get_if<Blob>(&value)) {
                kept->bytes.assign(bytes, bytes + size);
            } else {
                value = Blob{std::vector<unsigned char>(bytes, bytes + size)};
            }
            return;
        }
        default:
            value = std::monostate{};
    }
}

void FailStatement(sqlite3_stmt* statement, int code) {
    // The message is copied before the reset, and an empty one gives way to the general text for
    // the code. The reset ends the failed run, so a borrowed statement is not left active while
    // the exception travels.
    std::string message = sqlite3_errmsg(sqlite3_db_handle(statement));
    if (message.empty()) message = sqlite3_errstr(code);
    const char* sql = sqlite3_sql(statement);
    sqlite3_reset(statement);
    throw StorageError(message + " in: " + (sql ? sql : ""));
}

}  // namespace velta::storage
