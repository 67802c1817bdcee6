// Running the statements of a rewrite that change rows (an UPDATE, a MERGE, a batch).
#pragma once

#include <sqlite3.h>

#include <functional>
#include <string>

#include "sql/rewrite.h"

namespace velta::sql {

// Prepares (or takes a prepared) statement of that text, binds its parameters and steps it to its
// end, its rows discarded; answers the error text, or empty.
using StatementRun = std::function<std::string(const std::string& sql)>;

// Runs each statement through `run`, inside one savepoint when the rewrite asks for it, so that a
// failure undoes the statements that ran before it. Answers the error text, or empty on success;
// a rewrite error or a {call ...} is refused.
std::string RunStatements(sqlite3* db, const RewriteResult& rewrite, const StatementRun& run);

}  // namespace velta::sql
