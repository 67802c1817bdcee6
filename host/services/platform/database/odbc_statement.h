// One ODBC statement handle owned inside an operation: freed when another is allocated and on
// every way out.
#pragma once

#include <sql.h>

#include <cstdint>
#include <optional>
#include <string>

namespace velta::host {

// Whether a statement ran: one that changed no row answers SQL_NO_DATA.
inline bool Ran(SQLRETURN rc) { return SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA; }

// The native code of the handle's first diagnostic record (0 when it has none).
int NativeError(SQLSMALLINT handleType, SQLHANDLE handle);
// Its state and message, "" when it has none.
std::string DiagnosticText(SQLSMALLINT handleType, SQLHANDLE handle);

// The whole value of column `number` of the fetched row in the C type (SQL_C_CHAR or SQL_C_BINARY),
// read in pieces while the driver has more; nullopt for NULL. False when it could not be read.
bool ReadWholeColumn(SQLHSTMT statement, SQLUSMALLINT number, SQLSMALLINT cType, std::optional<std::string>& value);

class OdbcStmt {
public:
    OdbcStmt() = default;
    ~OdbcStmt() { Free(); }
    OdbcStmt(const OdbcStmt&) = delete;
    OdbcStmt& operator=(const OdbcStmt&) = delete;

    // Frees the statement held, then allocates one on the connection.
    SQLRETURN Alloc(SQLHDBC connection);
    SQLRETURN ExecDirect(const std::string& text);
    // A statement prepared once and executed for each set of parameter values.
    SQLRETURN Prepare(const std::string& text);
    SQLRETURN Execute();
    SQLRETURN Fetch();
    void Free();

    // Binds a character input parameter (`text` must outlive the execution).
    SQLRETURN BindText(SQLUSMALLINT number, const std::string& text, SQLULEN size);
    // Binds a 32-bit integer input parameter (`value` must outlive the executions).
    SQLRETURN BindInteger(SQLUSMALLINT number, const int32_t& value);
    // Column `number` of the fetched row as a 32-bit integer; false for NULL or a failure.
    bool ReadInteger(SQLUSMALLINT number, int32_t& value);
    // The rows the last execution changed; -1 when the driver cannot tell.
    SQLLEN ChangedRows();
    // Column `number` of the fetched row as text of at most size-1 bytes (empty and `isNull` for NULL).
    SQLRETURN ReadText(SQLUSMALLINT number, size_t size, std::string& text, bool& isNull);

    SQLHSTMT Handle() const { return handle_; }
    int NativeError() const { return host::NativeError(SQL_HANDLE_STMT, handle_); }

private:
    SQLHSTMT handle_ = SQL_NULL_HSTMT;
    SQLLEN lengths_[4] = {};
};

}  // namespace velta::host
