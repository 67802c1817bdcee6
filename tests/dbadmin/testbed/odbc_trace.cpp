/*
 * Parses the driver manager's trace log into records and picks the SQL texts out of them.
 * ReadOdbcTrace starts a record at each head line and adds the lines below it to that record, so
 * the order of lines carries the meaning. TracedStatements then keeps the entries of the calls
 * that take a statement text.
 */
#include "odbc_trace.h"

#include <fstream>

namespace velta::testbed {

namespace {

// A call's head: "[ODBC][pid][time][SQLExecDirect.c][240]".
std::string FunctionOfHead(const std::string& line) {
    // The name lies between ".c]" and the nearest bracket before it, which skips the process and
    // time fields whatever their length.
    size_t end = line.find(".c]");
    if (line.rfind("[ODBC]", 0) != 0 || end == std::string::npos) return {};
    size_t start = line.rfind('[', end);
    return line.substr(start + 1, end - start - 1);
}

std::string Trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    size_t last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

}  // namespace

std::vector<TraceRecord> ReadOdbcTrace(const std::filesystem::path& file) {
    std::vector<TraceRecord> records;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (std::string function = FunctionOfHead(line); !function.empty()) {
            records.push_back({function, false, {}});
            continue;
        }
        std::string text = Trimmed(line);
        // Lines ahead of the first head belong to no call and are dropped.
        if (records.empty() || text.empty()) continue;
        if (text == "Exit:" || text.rfind("Exit:", 0) == 0) {
            records.back().exit = true;
        } else if (size_t equals = text.find(" = "); equals != std::string::npos) {
            // The split is at the first " = ", so a statement such as "select a = 1" stays whole
            // in the value.
            records.back().fields[Trimmed(text.substr(0, equals))] = text.substr(equals + 3);
        }
    }
    return records;
}

std::vector<std::string> TracedStatements(const std::vector<TraceRecord>& records) {
    std::vector<std::string> statements;
    for (const TraceRecord& record : records) {
        bool runs = record.function == "SQLExecDirect" || record.function == "SQLPrepare" ||
                    record.function == "SQLExecDirectW" || record.function == "SQLPrepareW";
        auto sql = record.fields.find("SQL");
        if (!runs || record.exit || sql == record.fields.end()) continue;
        // "[select 1][length = 8 (SQL_NTS)]": the text between the first brackets.
        const std::string& value = sql->second;
        // Searching from the end keeps a "][length" inside the statement itself. For "[select
        // 1][length = 8 (SQL_NTS)]" the match is at 9, and the 8 characters from position 1 are
        // "select 1".
        size_t close = value.rfind("][length");
        statements.push_back(value.size() > 1 && close != std::string::npos ? value.substr(1, close - 1) : value);
    }
    return statements;
}

}  // namespace velta::testbed
