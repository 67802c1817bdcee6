// One ODBC statement handle owned inside an operation: freed when another is allocated and on
// every way out.
#pragma once

#include <sql.h>

#include <string>

namespace velta::penrook {

// A handle's diagnostic record: the server's code, state and message.
struct DiagnosticRecord {
    SQLINTEGER native = 0;
    std::string state;
    std::string message;
};
// Record `number` of the handle, its message read into `messageSize` bytes; false when it has none.
bool ReadDiagnostic(SQLSMALLINT handleType, SQLHANDLE handle, SQLSMALLINT number, size_t messageSize,
                    DiagnosticRecord& record);
// The text of a failure that left no diagnostic: "Неизвестная ошибка" and the code in hexadecimal.
std::string UnknownError(SQLRETURN rc);

class OdbcStmt {
public:
    OdbcStmt() = default;
    ~OdbcStmt() { Free(); }
    OdbcStmt(const OdbcStmt&) = delete;
    OdbcStmt& operator=(const OdbcStmt&) = delete;

    // Frees the statement held, then allocates one on the connection.
    SQLRETURN Alloc(SQLHDBC connection);
    SQLRETURN ExecDirect(const std::string& text);
    SQLRETURN Fetch();
    void Free();

    // Binds a character input parameter (`text` must outlive the execution).
    SQLRETURN BindText(SQLUSMALLINT number, const std::string& text, SQLULEN size);
    // Column `number` of the fetched row as text of at most size-1 bytes (empty and `isNull` for NULL).
    SQLRETURN ReadText(SQLUSMALLINT number, size_t size, std::string& text, bool& isNull);

    SQLHSTMT Handle() const { return handle_; }

private:
    SQLHSTMT handle_ = SQL_NULL_HSTMT;
    SQLLEN lengths_[4] = {};
};

}  // namespace velta::penrook
