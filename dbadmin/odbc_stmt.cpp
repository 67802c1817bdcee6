/*
 * Wraps the ODBC calls on one statement handle and the reading of diagnostic records. Return codes
 * go back to the caller as the driver manager gave them. A caller allocates first, binds its
 * parameters before executing, then alternates fetches with column reads.
 */
#include "odbc_stmt.h"

#include <sqlext.h>

#include <cstdio>
#include <vector>

namespace velta::penrook {

bool ReadDiagnostic(SQLSMALLINT handleType, SQLHANDLE handle, SQLSMALLINT number, size_t messageSize,
                    DiagnosticRecord& record) {
    // Five characters of SQLSTATE and the terminator.
    SQLCHAR state[6] = {};
    std::vector<SQLCHAR> message(messageSize, 0);
    SQLSMALLINT length = 0;
    SQLRETURN rc = SQLGetDiagRec(handleType, handle, number, state, &record.native, message.data(),
                                 static_cast<SQLSMALLINT>(messageSize), &length);
    // State and message are replaced only on success, so a caller may count records up from 1
    // until false.
    if (!SQL_SUCCEEDED(rc)) return false;
    record.state = reinterpret_cast<const char*>(state);
    record.message = reinterpret_cast<const char*>(message.data());
    return true;
}

std::string UnknownError(SQLRETURN rc) {
    char text[64];
    // Widening with the sign kept prints negative codes as eight digits: SQL_ERROR (-1) gives
    // FFFFFFFF.
    std::snprintf(text, sizeof text, "Неизвестная ошибка %X", static_cast<unsigned>(static_cast<int32_t>(rc)));
    return text;
}

SQLRETURN OdbcStmt::Alloc(SQLHDBC connection) {
    Free();
    SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, connection, &handle_);
    if (!SQL_SUCCEEDED(rc)) handle_ = SQL_NULL_HSTMT;
    return rc;
}

SQLRETURN OdbcStmt::ExecDirect(const std::string& text) {
    return SQLExecDirect(handle_, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())), SQL_NTS);
}

SQLRETURN OdbcStmt::Fetch() { return SQLFetch(handle_); }

void OdbcStmt::Free() {
    if (handle_ != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, handle_);
    // The null handle makes a second Free, such as the destructor's, do nothing.
    handle_ = SQL_NULL_HSTMT;
}

SQLRETURN OdbcStmt::BindText(SQLUSMALLINT number, const std::string& text, SQLULEN size) {
    // The driver reads the length at execution, after this call has returned, so it lives in the
    // object. Parameter 5 shares the slot of parameter 1, which works because each bound slot
    // holds SQL_NTS.
    SQLLEN& length = lengths_[(number - 1) % 4];
    length = SQL_NTS;
    return SQLBindParameter(handle_, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_CHAR, size, 0,
                            const_cast<char*>(text.c_str()), static_cast<SQLLEN>(text.size() + 1), &length);
}

SQLRETURN OdbcStmt::ReadText(SQLUSMALLINT number, size_t size, std::string& text, bool& isNull) {
    std::vector<char> buffer(size, '\0');
    SQLLEN length = 0;
    SQLRETURN rc = SQLGetData(handle_, number, SQL_C_CHAR, buffer.data(), static_cast<SQLLEN>(size), &length);
    isNull = length == SQL_NULL_DATA;
    // A value cut to fit comes with SQL_SUCCESS_WITH_INFO and still counts as read; a failed read
    // gives empty text.
    text = SQL_SUCCEEDED(rc) && !isNull ? buffer.data() : "";
    return rc;
}

}  // namespace velta::penrook
