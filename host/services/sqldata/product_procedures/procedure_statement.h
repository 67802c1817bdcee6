// One statement of a product procedure, run on the procedure's connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sql/server_procedures.h"

namespace velta::sql {

// Runs `text` with `arguments` bound as ?1 .. ?n (a marker past them is NULL). `answer`, when given,
// receives the first column of the first row, 0 when there is none. The statement runs to its end,
// so an insert with RETURNING is complete. The error text, or empty.
std::string RunProcedureStatement(sqlite3* db, std::string_view text, const std::vector<CallValue>& arguments,
                                  int64_t* answer = nullptr);

}  // namespace velta::sql
