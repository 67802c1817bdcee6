// A transferred column's value in a base's record buffer: integers as 64-bit numbers, sums as
// 8-byte sums of 6 decimals, dates as day numbers, texts of their width, byte blocks of their size.
// The value travels as the text (or bytes) the column is read and bound as (column_kinds.h).
#pragma once

#include <optional>
#include <string>

#include "column_kinds.h"
#include "velta/abi/fd.h"

namespace velta::host {

// The field's type, length and decimals for the column.
void DescribeField(const ColumnDescription& column, MeroFD& field);
// The column a field of a table's description is kept in: numbers with decimals as sums, other
// numbers as integers; nullopt for a type no column kind keeps (a time).
std::optional<ColumnDescription> ColumnOfField(const MeroFD& field);
// Writes a column's value into the field; NULL (or a value that does not convert) empties it.
void FillField(const ColumnDescription& column, const std::optional<std::string>& value, MeroFD& field);
// The field's value as the column takes it; an empty date is NULL.
std::optional<std::string> FieldValue(const ColumnDescription& column, const MeroFD& field);

}  // namespace velta::host
