// ODBC escape sequences in statement text.
#pragma once

#include <optional>

#include "sql/rewrite.h"
#include "sql/sql_tree.h"

namespace velta::sql {

// Replaces {fn name(...)} by the function SQLite knows (UCASE upper, LCASE lower, MOD %,
// CONCAT ||, others under their own name) and {d 'yyyy-mm-dd'} by the date text, on every level.
// Throws RewriteError for a malformed escape or another kind of escape.
void RewriteOdbcEscapes(Nodes& nodes);

// The call when the statement is exactly {call name[(arguments)]}; nullopt for any other text.
std::optional<ProcedureCall> ParseCallEscape(const Nodes& statement);

}  // namespace velta::sql
