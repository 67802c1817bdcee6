// The test bed end to end: psqlODBC, registered in the process's own odbcinst.ini, reaches the
// private cluster through a data source of the process's own odbc.ini, with scram authentication.
#include <sql.h>
#include <sqlext.h>

#include <gtest/gtest.h>

#include "odbc_testbed.h"
#include "odbc_trace.h"
#include "postgres_testbed.h"

namespace velta::testbed {
namespace {

// Uses the raw ODBC calls rather than the helpers of the test bed, so a failing step is reported
// at its own line. The query result proves the way to the server, the trace proves that logging
// works.
TEST(PostgresTestBed, SelectsOneThroughPsqlOdbc) {
    // Comes before the first ODBC call, because the driver manager looks for its configuration
    // then. The object must also live until the trace is read, since its destructor deletes the
    // folder with the log.
    IsolatedOdbc odbc(/*trace=*/true);
    odbc.AddPostgresDataSource("velta_pg");
    PostgresServer server = RunningPostgres();

    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)));
    ASSERT_TRUE(
        SQL_SUCCEEDED(SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)));
    ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc)));
    auto text = [](const std::string& value) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(value.c_str())); };
    SQLRETURN connected =
        SQLConnect(dbc, text("velta_pg"), SQL_NTS, text(server.user), SQL_NTS, text(server.password), SQL_NTS);
    ASSERT_TRUE(SQL_SUCCEEDED(connected));
    ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt)));
    ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(stmt, text("select 1"), SQL_NTS)));
    ASSERT_TRUE(SQL_SUCCEEDED(SQLFetch(stmt)));
    SQLINTEGER one = 0;
    // An integer target has a fixed size, so the buffer length is not used. The null indicator is
    // acceptable because "select 1" cannot yield NULL.
    ASSERT_TRUE(SQL_SUCCEEDED(SQLGetData(stmt, 1, SQL_C_SLONG, &one, 0, nullptr)));
    EXPECT_EQ(one, 1);
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);

    // The comparison is with the whole list, so a second statement text or a doubled entry would
    // fail the test too.
    EXPECT_EQ(TracedStatements(ReadOdbcTrace(odbc.TraceFile())), std::vector<std::string>{"select 1"});
}

// The counterpart of the test above: were the cluster to let local users in without checking, the
// successful login there would prove nothing about passwords.
TEST(PostgresTestBed, RefusesAWrongPassword) {
    IsolatedOdbc odbc;
    odbc.AddPostgresDataSource("velta_pg");
    PostgresServer server = RunningPostgres();
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)));
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc)));
    // Adding a character to the real password makes sure that it differs, whatever the script
    // generated.
    std::string wrong = server.password + "x";
    EXPECT_FALSE(SQL_SUCCEEDED(SQLConnect(dbc, reinterpret_cast<SQLCHAR*>(const_cast<char*>("velta_pg")), SQL_NTS,
                                          reinterpret_cast<SQLCHAR*>(server.user.data()), SQL_NTS,
                                          reinterpret_cast<SQLCHAR*>(wrong.data()), SQL_NTS)));
    // No disconnect comes first, as the refused login left no connection open.
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
}

}  // namespace
}  // namespace velta::testbed
