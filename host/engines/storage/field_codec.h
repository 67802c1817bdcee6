// Conversion between a field's storage and the value of its SQLite column.
//
//   integers, times, numbers without decimals  INTEGER
//   numbers with decimals                      REAL (exact within the range of exact_amount.h)
//   numbers flagged kFdScaledColumn            INTEGER: the scaled integer itself, exact
//   dates (0x5A)                               TEXT 'YYYY-MM-DD', day 0 = '1876-12-31'
//   texts (0x81)                               TEXT COLLATE VNOCASE, at most `length` characters
//   raw bytes and every other type             BLOB of the storage bytes
#pragma once

#include <sqlite3.h>

#include <cstddef>

#include "storage/sql_value.h"
#include "velta/abi/fd.h"

namespace velta::storage {

enum class ColumnKind { kInteger, kReal, kDate, kText, kBlob };

ColumnKind KindOf(const MeroFD& field);

// Bytes of the field's storage: 4 per character plus the terminator for a text.
size_t StorageBytes(const MeroFD& field);

// The column value of the field's storage. Throws StorageError for an amount outside the exact
// range.
SqlValue ReadField(const MeroFD& field);
// Binds the same value at a statement's position without building it first. Throws StorageError as
// ReadField does, and as BindValue does when SQLite refuses the value.
void BindField(sqlite3_stmt* statement, int index, const MeroFD& field);

// Converts a column value into the field's storage format, written to `out` (StorageBytes of the
// field). A NULL gives the empty value. Throws StorageError when the value does not convert or does
// not fit the field; `out` may then be partly written, so callers convert into scratch storage.
void WriteField(const SqlValue& value, const MeroFD& field, unsigned char* out);
// The same for a field whose kind and storage bytes the caller keeps (KindOf, StorageBytes).
void WriteField(const SqlValue& value, const MeroFD& field, ColumnKind kind, size_t size, unsigned char* out);

// The empty value of a column kind, as the column's default.
SqlValue EmptyValue(ColumnKind kind);

}  // namespace velta::storage
