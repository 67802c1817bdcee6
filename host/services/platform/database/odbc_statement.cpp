/*
 * Runs ODBC statements through an owned handle and reads column values from their rows. A handle
 * is allocated first, then text is executed directly, or prepared, bound and executed; rows are
 * fetched before their columns are read. Many calls pass on the driver's return code, so the
 * caller decides what counts as failure. Binding gives the driver addresses, not copies, which is
 * why the object keeps the parameter lengths itself.
 */
#include "odbc_statement.h"

#include <sqlext.h>

#include <utility>
#include <vector>

namespace velta::host {

namespace {

// The starting buffer of ReadWholeColumn, which doubles it while a value does not fit.
constexpr size_t kFirstRead = 256;

}  // namespace

int NativeError(SQLSMALLINT handleType, SQLHANDLE handle) {
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLCHAR text[SQL_MAX_MESSAGE_LENGTH] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRec(handleType, handle, 1, state, &native, text, sizeof text, &length))) return 0;
    return native;
}

std::string DiagnosticText(SQLSMALLINT handleType, SQLHANDLE handle) {
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLCHAR text[SQL_MAX_MESSAGE_LENGTH] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRec(handleType, handle, 1, state, &native, text, sizeof text, &length))) return {};
    return std::string(reinterpret_cast<char*>(state)) + " " + reinterpret_cast<char*>(text);
}

// Repeated SQLGetData calls on one column continue where the last one stopped. For a text of 300
// bytes, the first call stores 255 and a zero byte, the buffer grows to 512, and the second call
// stores the remaining 45 from offset 255.
bool ReadWholeColumn(SQLHSTMT statement, SQLUSMALLINT number, SQLSMALLINT cType, std::optional<std::string>& value) {
    // The driver ends each character piece with a zero byte that takes room in the buffer but is
    // not part of the value; binary pieces have none.
    const size_t terminator = cType == SQL_C_CHAR ? 1 : 0;
    std::string read(kFirstRead, '\0');
    size_t filled = 0;
    for (;;) {
        SQLLEN piece = 0;
        const SQLRETURN rc = SQLGetData(statement, number, cType, read.data() + filled,
                                        static_cast<SQLLEN>(read.size() - filled), &piece);
        // Earlier calls have already delivered the whole value, so what was gathered is the
        // result.
        if (rc == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(rc)) return false;
        if (piece == SQL_NULL_DATA) {
            value.reset();
            return true;
        }
        const size_t room = read.size() - filled - terminator;
        // The driver reports the bytes that were left before this call, not those it stored, or
        // SQL_NO_TOTAL when it does not know. A success with a warning is therefore the last piece
        // only if that count fits the room.
        if (rc == SQL_SUCCESS || (piece != SQL_NO_TOTAL && static_cast<size_t>(piece) <= room)) {
            filled += static_cast<size_t>(piece);
            break;
        }
        // A cut piece fills all the room, so the next one starts on the terminator and overwrites
        // it.
        filled += room;
        read.resize(read.size() * 2);
    }
    read.resize(filled);
    value = std::move(read);
    return true;
}

SQLRETURN OdbcStmt::Alloc(SQLHDBC connection) {
    // The old handle must go first, since the allocation overwrites handle_ and would leak it.
    Free();
    SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, connection, &handle_);
    // Reset on failure so that Free has nothing to release.
    if (!SQL_SUCCEEDED(rc)) handle_ = SQL_NULL_HSTMT;
    return rc;
}

SQLRETURN OdbcStmt::ExecDirect(const std::string& text) {
    return SQLExecDirect(handle_, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())), SQL_NTS);
}

SQLRETURN OdbcStmt::Prepare(const std::string& text) {
    return SQLPrepare(handle_, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())), SQL_NTS);
}

SQLRETURN OdbcStmt::Execute() { return SQLExecute(handle_); }

SQLRETURN OdbcStmt::Fetch() { return SQLFetch(handle_); }

void OdbcStmt::Free() {
    if (handle_ != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, handle_);
    handle_ = SQL_NULL_HSTMT;
}

// The driver reads the text and its length at execution, after this call has returned, so the
// length is kept in the object and not on the stack.
SQLRETURN OdbcStmt::BindText(SQLUSMALLINT number, const std::string& text, SQLULEN size) {
    SQLLEN& length = lengths_[(number - 1) % 4];
    length = SQL_NTS;
    return SQLBindParameter(handle_, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_CHAR, size, 0,
                            const_cast<char*>(text.c_str()), static_cast<SQLLEN>(text.size() + 1), &length);
}

// Only the address is bound, so a prepared statement picks up a new number in `value` at the next
// execution without binding again.
SQLRETURN OdbcStmt::BindInteger(SQLUSMALLINT number, const int32_t& value) {
    SQLLEN& length = lengths_[(number - 1) % 4];
    length = sizeof value;
    return SQLBindParameter(handle_, number, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0,
                            const_cast<int32_t*>(&value), sizeof value, &length);
}

bool OdbcStmt::ReadInteger(SQLUSMALLINT number, int32_t& value) {
    SQLLEN length = 0;
    const SQLRETURN rc = SQLGetData(handle_, number, SQL_C_SLONG, &value, sizeof value, &length);
    // Reading NULL succeeds and is told only by the length; `value` then holds no result.
    return SQL_SUCCEEDED(rc) && length != SQL_NULL_DATA;
}

SQLLEN OdbcStmt::ChangedRows() {
    SQLLEN rows = -1;
    return SQL_SUCCEEDED(SQLRowCount(handle_, &rows)) ? rows : -1;
}

// Makes a single read, so a value longer than size-1 bytes is cut and answered with
// SQL_SUCCESS_WITH_INFO. A failure also leaves the text empty, and the return code is what tells
// it from an empty value.
SQLRETURN OdbcStmt::ReadText(SQLUSMALLINT number, size_t size, std::string& text, bool& isNull) {
    std::vector<char> buffer(size, '\0');
    SQLLEN length = 0;
    SQLRETURN rc = SQLGetData(handle_, number, SQL_C_CHAR, buffer.data(), static_cast<SQLLEN>(size), &length);
    isNull = length == SQL_NULL_DATA;
    text = SQL_SUCCEEDED(rc) && !isNull ? buffer.data() : "";
    return rc;
}

}  // namespace velta::host
