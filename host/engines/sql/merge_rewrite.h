// MERGE INTO target USING source ON condition WHEN ... as SQLite statements.
#pragma once

#include <string>
#include <vector>

#include "sql/sql_tree.h"

namespace velta::sql {

// WHEN MATCHED [AND c] THEN UPDATE SET ... [WHERE c] becomes
//   UPDATE target [AS t] SET ... FROM source [AS s] WHERE (on) [AND (c)]
// and WHEN NOT MATCHED [BY TARGET] [AND c] THEN INSERT [(columns)] VALUES (values) [WHERE c]
//   INSERT INTO target [(columns)] SELECT values FROM source [AS s]
//   WHERE NOT EXISTS (SELECT 1 FROM target [AS t] WHERE on) [AND (c)]
// in this order, both forms of the servers (MERGE t AS a ..., MERGE INTO t a ...). The insert
// sees the rows as the update left them, so an update of the columns of the ON condition would
// change which rows count as matched (the Oracle form forbids that update). DELETE actions,
// WHEN NOT MATCHED BY SOURCE and OUTPUT throw RewriteError.
std::vector<std::string> RewriteMerge(const Nodes& statement);

}  // namespace velta::sql
