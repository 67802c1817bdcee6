// Server procedures written in C++: what a {call name(arguments)} runs on SQLite, which has no
// stored procedures of its own.
#pragma once

#include <sqlite3.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "sql/call_value.h"

namespace velta::sql {

struct ProcedureResult {
    std::vector<std::string> columns;
    std::vector<std::vector<CallValue>> rows;
    std::string error;  // not empty when the procedure failed
};

// A procedure runs inside a write transaction of the caller's, which the caller rolls back when the
// answer is an error: the procedure's reads and writes are whole without a transaction of its own.
using ServerProcedure = std::function<ProcedureResult(sqlite3* db, const std::vector<CallValue>& arguments)>;

// Procedures by name; names compare without regard to ASCII case, as on the original servers.
class ServerProcedures {
public:
    // Adds the procedure, or replaces the one of the same name.
    void Register(std::string_view name, ServerProcedure procedure);
    // False when there was no procedure of that name.
    bool Unregister(std::string_view name);
    // The procedure, or null.
    const ServerProcedure* Find(std::string_view name) const;
    // Runs the procedure; an unknown name, or a procedure that throws, gives an error result.
    ProcedureResult Call(sqlite3* db, std::string_view name, const std::vector<CallValue>& arguments) const;

private:
    std::map<std::string, ServerProcedure, std::less<>> procedures_;  // by upper-case name
};

}  // namespace velta::sql
