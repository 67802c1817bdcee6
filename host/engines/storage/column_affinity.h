// How SQLite converts a value it stores: by the affinity of the column's declared type. A value
// that the affinity keeps as it is reads back as it was bound, so a record written from known
// values need not be read again to know how it compares.
#pragma once

#include <string_view>
#include <vector>

#include "storage/connection.h"
#include "storage/sql_value.h"
#include "storage/table_schema.h"

namespace velta::storage {

enum class Affinity { kInteger, kText, kBlob, kReal, kNumeric };

// SQLite's rules, in their order of precedence.
Affinity AffinityOf(std::string_view declaredType);

// Whether a column of that affinity stores the value unchanged.
bool KeepsAsBound(Affinity affinity, const SqlValue& value);

// The affinities of the columns of `table` as `schema` of the connection declares them, in the
// order of table.columns.
std::vector<Affinity> ColumnAffinities(Connection& connection, std::string_view schema, const TableSchema& table);

}  // namespace velta::storage
