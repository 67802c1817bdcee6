// The driver manager's trace read back: each call's entry or exit with the lines it logged, so a
// test asserts what reached the driver (statement texts, parameter numbers and types; the trace
// holds no bound values).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace velta::testbed {

struct TraceRecord {
    std::string function;                       // "SQLExecDirect"
    bool exit = false;                          // the call's exit rather than its entry
    std::map<std::string, std::string> fields;  // "SQL" -> "[select 1][length = 8 (SQL_NTS)]"
};

std::vector<TraceRecord> ReadOdbcTrace(const std::filesystem::path& file);
// The statement texts that entered SQLExecDirect, SQLPrepare or SQLExecDirectW, in order.
std::vector<std::string> TracedStatements(const std::vector<TraceRecord>& records);

}  // namespace velta::testbed
