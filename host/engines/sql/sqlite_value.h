// SqlValue to and from SQLite's own value objects.
#pragma once

#include <sqlite3.h>

#include "sql/sql_value.h"

namespace velta::sql {

// A blob is read as text of the same bytes.
SqlValue ReadValue(sqlite3_value* value);
void SetResult(sqlite3_context* context, const SqlValue& value);

}  // namespace velta::sql
