// Running the statements of a rewrite that change rows (an UPDATE, a MERGE, a batch).
#pragma once

#include <sqlite3.h>

#include <functional>
#include <string>

#include "sql/rewrite.h"

namespace velta::sql {

// Binds the parameters of one prepared statement; answers the error text, or empty.
using ParameterBinder = std::function<std::string(sqlite3_stmt* statement)>;

// Prepares, binds and steps each statement to its end (rows are discarded), inside one savepoint
// when the rewrite asks for it, so that a failure undoes the statements that ran before it.
// Answers the error text, or empty on success; a rewrite error or a {call ...} is refused.
std::string RunStatements(sqlite3* db, const RewriteResult& rewrite, const ParameterBinder& bind);

}  // namespace velta::sql
