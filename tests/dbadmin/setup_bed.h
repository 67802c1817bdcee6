// The bed of the setup objects' tests: the process's own traced ODBC configuration, the test bed's
// PostgreSQL database velta_compat with its compatibility schema (compat/), which psqlODBC reaches
// through PGHOST, PGPORT and PGDATABASE (it reads Servername, not the Server= of SQL Server's data
// sources), and a connection of the test's own that fills the schema's tables.
#pragma once

#include <sql.h>

#include <string>
#include <vector>

#include "odbc_testbed.h"
#include "odbc_trace.h"
#include "postgres_testbed.h"

namespace velta::penrook {

inline constexpr const char* kPostgresDriver = "PostgreSQL Unicode";

class SetupBed {
public:
    SetupBed();
    ~SetupBed();
    SetupBed(const SetupBed&) = delete;
    SetupBed& operator=(const SetupBed&) = delete;

    // Runs statements on the test's own connection to velta_compat (autocommit).
    void Sql(const std::string& text);
    // Oracle's dictionary as the tests need it: no users, tablespaces, tables or privileges, and
    // the core banner of `version` ("9.2.0.1.0").
    void ResetOracle(const std::string& version = "9.2.0.1.0");

    // What reached the driver manager after the mark: the statement texts, and each call's record.
    size_t Mark() const;
    std::vector<std::string> StatementsSince(size_t mark) const;
    std::vector<testbed::TraceRecord> RecordsSince(size_t mark) const;

    // The statements the server refused after the mark, in full, from its log (the trace keeps 128
    // characters of a text).
    size_t ServerLogMark() const;
    std::vector<std::string> RefusedSince(size_t mark) const;

    const testbed::IsolatedOdbc& odbc() const { return odbc_; }
    const testbed::PostgresServer& server() const { return server_; }

private:
    testbed::IsolatedOdbc odbc_;
    testbed::PostgresServer server_;
    SQLHENV env_ = SQL_NULL_HENV;
    SQLHDBC dbc_ = SQL_NULL_HDBC;
};

// A statement as the trace shows it: cut to 128 characters and "..." after.
std::string Traced(const std::string& statement);
// The calls of that function among the records.
std::vector<testbed::TraceRecord> CallsOf(const std::vector<testbed::TraceRecord>& records, const std::string& name);

}  // namespace velta::penrook
