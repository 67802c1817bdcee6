#include "odbc_stmt.h"

#include <sqlext.h>

#include <vector>

namespace velta::penrook {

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
    handle_ = SQL_NULL_HSTMT;
}

SQLRETURN OdbcStmt::BindText(SQLUSMALLINT number, const std::string& text, SQLULEN size) {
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
    text = SQL_SUCCEEDED(rc) && !isNull ? buffer.data() : "";
    return rc;
}

}  // namespace velta::penrook
