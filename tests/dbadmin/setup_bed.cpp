/*
 * Connects a test to the PostgreSQL bed and reads back what happened there from two sources. The
 * constructor points the environment and the ODBC configuration at the server, then opens the
 * test's own connection, over which Sql fills the tables. A test takes a mark, runs the code under
 * test and asks for what came after the mark. Trace marks count records, while server log marks
 * are byte offsets, so the two cannot be exchanged.
 */
#include "setup_bed.h"

#include <sqlext.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace velta::penrook {

namespace {

std::filesystem::path ServerLog() {
    std::ifstream settings(std::filesystem::path(VELTA_TESTBED_DIR) / "postgres.env");
    for (std::string line; std::getline(settings, line);) {
        // 16 is the length of "VELTA_PG_FOLDER=", and the first such line wins.
        if (line.rfind("VELTA_PG_FOLDER=", 0) == 0) return std::filesystem::path(line.substr(16)) / "server.log";
    }
    throw std::runtime_error("the PostgreSQL test bed names no folder");
}

// ODBC takes non-const pointers even for input. The pointer is valid only while the string lives.
SQLCHAR* Text(const std::string& text) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())); }

}  // namespace

SetupBed::SetupBed() : odbc_(/*trace=*/true), server_(testbed::RunningPostgres()) {
    setenv("PGHOST", server_.host.c_str(), 1);
    setenv("PGPORT", server_.port.c_str(), 1);
    setenv("PGDATABASE", "velta_compat", 1);
    // The temporary stream closes at the end of this statement, so the section is on disk before
    // SQLConnect looks it up.
    std::ofstream(odbc_.DataSourceIni(), std::ios::app)
        << "[velta_compat_bed]\nDriver=" << kPostgresDriver << "\nServername=" << server_.host
        << "\nPort=" << server_.port << "\nDatabase=velta_compat\n\n";
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_);
    // The version must be set before a connection handle can be allocated from the environment.
    SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_);
    if (!SQL_SUCCEEDED(SQLConnect(dbc_, Text("velta_compat_bed"), SQL_NTS, Text(server_.user), SQL_NTS,
                                  Text(server_.password), SQL_NTS))) {
        throw std::runtime_error("cannot reach velta_compat: the fixture testbed.postgres.compat loads it");
    }
}

SetupBed::~SetupBed() {
    // ODBC requires this order: disconnect, free the connection, then free the environment.
    SQLDisconnect(dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    SQLFreeHandle(SQL_HANDLE_ENV, env_);
}

void SetupBed::Sql(const std::string& text) {
    SQLHSTMT statement = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &statement);
    SQLRETURN rc = SQLExecDirect(statement, Text(text), SQL_NTS);
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    // A delete that touches no rows answers SQL_NO_DATA, which is normal when clearing an empty
    // table.
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) throw std::runtime_error("the bed's statement failed: " + text);
}

void SetupBed::ResetOracle(const std::string& version) {
    Sql("delete from compat.ora_users; delete from compat.ora_tablespaces; delete from compat.ora_tables; "
        "delete from compat.ora_sys_privs; delete from compat.ora_role_privs; delete from compat.ora_banner; "
        "insert into compat.ora_banner values ('CORE' || chr(9) || '" +
        version + "' || chr(9) || 'Production'), ('NLSRTL Version " + version + "')");
}

size_t SetupBed::Mark() const { return testbed::ReadOdbcTrace(odbc_.TraceFile()).size(); }

std::vector<testbed::TraceRecord> SetupBed::RecordsSince(size_t mark) const {
    std::vector<testbed::TraceRecord> records = testbed::ReadOdbcTrace(odbc_.TraceFile());
    // The mark is clamped, so one beyond the end yields an empty list.
    records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(std::min(mark, records.size())));
    return records;
}

std::vector<std::string> SetupBed::StatementsSince(size_t mark) const {
    return testbed::TracedStatements(RecordsSince(mark));
}

size_t SetupBed::ServerLogMark() const { return std::filesystem::file_size(ServerLog()); }

std::vector<std::string> SetupBed::RefusedSince(size_t mark) const {
    std::ifstream log(ServerLog());
    log.seekg(static_cast<std::streamoff>(mark));
    std::vector<std::string> statements;
    for (std::string line; std::getline(log, line);) {
        // 13 is the length of the marker with its two trailing spaces. Each statement is taken
        // from a single log line.
        if (size_t at = line.find(" STATEMENT:  "); at != std::string::npos) statements.push_back(line.substr(at + 13));
    }
    return statements;
}

std::string Traced(const std::string& statement) {
    constexpr size_t kTraced = 128;
    // 128 characters stay whole, while 129 become 128 plus "...", 131 in all.
    return statement.size() > kTraced ? statement.substr(0, kTraced) + "..." : statement;
}

std::vector<testbed::TraceRecord> CallsOf(const std::vector<testbed::TraceRecord>& records, const std::string& name) {
    std::vector<testbed::TraceRecord> calls;
    for (const testbed::TraceRecord& record : records) {
        // A call is traced on entry and on exit, and counting entries alone gives one record per
        // call.
        if (record.function == name && !record.exit) calls.push_back(record);
    }
    return calls;
}

}  // namespace velta::penrook
