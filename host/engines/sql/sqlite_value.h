// CallValue to and from SQLite's own value objects.
#pragma once

#include <sqlite3.h>

#include "sql/call_value.h"

namespace velta::sql {

// A blob is read as text of the same bytes.
CallValue ReadValue(sqlite3_value* value);
void SetResult(sqlite3_context* context, const CallValue& value);

}  // namespace velta::sql
