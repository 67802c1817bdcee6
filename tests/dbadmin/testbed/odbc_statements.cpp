/*
 * Runs SQL texts over a short-lived ODBC connection: a call connects, works on a single statement
 * handle and frees its handles before it returns or throws. ExecuteOn and QueryColumn hand their
 * work as a lambda to WithStatement, which owns the handles. A failure in the lambda becomes an
 * exception that passes through the cleanup there. Its text must be read from the failing handle
 * first, since freeing a handle discards its diagnostic records.
 */
#include "odbc_statements.h"

#include <sql.h>
#include <sqlext.h>

#include <functional>
#include <stdexcept>

namespace velta::testbed {

namespace {

SQLCHAR* Text(const std::string& value) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(value.c_str())); }

// Takes the first diagnostic record alone, as state, space and text, such as "28000 login
// refused". The zeroed buffers make the result a lone space when there is no record.
std::string Message(SQLSMALLINT type, SQLHANDLE handle) {
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLCHAR message[512] = {};
    SQLSMALLINT length = 0;
    SQLGetDiagRec(type, handle, 1, state, &native, message, sizeof message, &length);
    return std::string(reinterpret_cast<char*>(state)) + " " + reinterpret_cast<char*>(message);
}

// Connects, hands a statement handle to the work, and releases everything whatever happens.
void WithStatement(const std::string& dataSource, const std::string& user, const std::string& password,
                   const std::function<void(SQLHSTMT)>& work) {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    // Children go before parents: ODBC refuses to free a connection that is still open or an
    // environment that still has connections. The capture by reference lets this see a statement
    // allocated further down.
    auto release = [&] {
        if (stmt != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        SQLDisconnect(dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, env);
    };
    if (!SQL_SUCCEEDED(SQLConnect(dbc, Text(dataSource), SQL_NTS, Text(user), SQL_NTS, Text(password), SQL_NTS))) {
        const std::string message = Message(SQL_HANDLE_DBC, dbc);
        release();
        throw std::runtime_error("cannot connect " + dataSource + ": " + message);
    }
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
    try {
        work(stmt);
    } catch (...) {
        release();
        throw;
    }
    release();
}

}  // namespace

void ExecuteOn(const std::string& dataSource, const std::string& user, const std::string& password,
               const std::vector<std::string>& statements) {
    WithStatement(dataSource, user, password, [&](SQLHSTMT stmt) {
        for (const std::string& statement : statements) {
            if (!SQL_SUCCEEDED(SQLExecDirect(stmt, Text(statement), SQL_NTS)))
                throw std::runtime_error(statement + ": " + Message(SQL_HANDLE_STMT, stmt));
            // A select leaves a cursor open, and the handle could not run the next statement with
            // it. Without a cursor the call just reports an error, which is ignored.
            SQLCloseCursor(stmt);
        }
    });
}

std::vector<std::string> QueryColumn(const std::string& dataSource, const std::string& user,
                                     const std::string& password, const std::string& query) {
    std::vector<std::string> values;
    WithStatement(dataSource, user, password, [&](SQLHSTMT stmt) {
        if (!SQL_SUCCEEDED(SQLExecDirect(stmt, Text(query), SQL_NTS)))
            throw std::runtime_error(query + ": " + Message(SQL_HANDLE_STMT, stmt));
        while (SQL_SUCCEEDED(SQLFetch(stmt))) {
            SQLCHAR value[512] = {};
            SQLLEN length = 0;
            SQLGetData(stmt, 1, SQL_C_CHAR, value, sizeof value, &length);
            // NULL and an empty text both come back as "", so a query that must tell them apart
            // has to do so in its SQL.
            values.emplace_back(length == SQL_NULL_DATA ? "" : reinterpret_cast<char*>(value));
        }
    });
    return values;
}

}  // namespace velta::testbed
