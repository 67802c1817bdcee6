// A prepared statement with checked binding and stepping. Errors carry SQLite's message and the
// statement text, so a fault is reported where it happens.
#pragma once

#include <sqlite3.h>

#include <cstdint>

#include "storage/sql_value.h"

namespace velta::storage {

class Connection;

// Binds one value at a position numbered from 1. Throws StorageError with SQLite's message and the
// statement's text when SQLite refuses the value (a position out of range, a text over the limit).
void BindValue(sqlite3_stmt* statement, int index, const SqlValue& value);

// A result column's value as SQLite holds it.
SqlValue ColumnValue(sqlite3_stmt* statement, int column);
// The same into `value`, whose text or bytes storage is reused.
void ReadColumn(sqlite3_stmt* statement, int column, SqlValue& value);

// Resets the statement and throws StorageError with the message of its failed call and its text.
[[noreturn]] void FailStatement(sqlite3_stmt* statement, int code);

class Statement {
public:
    // Takes over a statement prepared on the connection. `inUse`, when given, is the flag of a
    // cached statement: set while this object lives, so a cache never hands out one statement
    // twice. An owned statement is finalised with this object, any other reset and its bindings
    // cleared, so the next user starts it afresh.
    Statement(Connection& connection, sqlite3_stmt* statement, bool* inUse = nullptr, bool owned = false);
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    ~Statement();

    // Parameters are numbered from 1, as SQLite numbers them.
    Statement& Bind(int index, const SqlValue& value);

    // True while a row is ready; false when the statement is done.
    bool Step();
    // Runs to completion. False only when a uniqueness constraint refused the change.
    bool RunUnlessDuplicate();
    void Run();

    int64_t ColumnInt(int column) const;
    SqlValue Column(int column) const;
    int ColumnCount() const;
    void ReadColumn(int column, SqlValue& value) const { storage::ReadColumn(statement_, column, value); }
    // For callers that bind and step with SQLite's own calls; the statement stays this object's.
    sqlite3_stmt* Handle() const { return statement_; }

private:
    // One step; a write resets the connection's open scans and counts once, as it starts.
    int StepOnce();

    Connection* connection_;
    sqlite3* db_;
    sqlite3_stmt* statement_;
    bool* inUse_;
    bool owned_;
};

}  // namespace velta::storage
