// One row of a table read from the server by the key of one of its indexes, past the table service:
// a statement selecting every column for the key fields' current values, named "QKey_" and the
// table's name.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/query.h"

namespace velta::savrel {

// Prepares the statement: the table's fields are its result fields, the index's key fields its
// parameters (none, and no where clause, for index 0 or an index the table lacks). Records the table
// and this module in the kernel's "AllTables". Answers 1.
int BuildQueryByKey(rt::TElementaryQuery& query, TableDescr& table, uint8_t index);
// Reads the row of the key into the table's fields; 0 when none was read, or when the table has
// no index of that number (the first row of the table is no row of the key).
int QueryByKey(TableDescr& table, uint8_t index);

}  // namespace velta::savrel
