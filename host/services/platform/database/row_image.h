// One row of a transferred table as its columns' values (each read in its kind's ODBC type, NULL
// kept as NULL), and the row image that passes it whole between two bases (RowBuffer, PutRow, the
// record stream): a 16-bit column count, then per column a byte 1 (value) or 0 (NULL) and, for a
// value, its 32-bit length and bytes, all little-endian.
#pragma once

#include <sql.h>

#include <optional>
#include <string>
#include <vector>

#include "column_kinds.h"

namespace velta::host {

class RowImage {
public:
    explicit RowImage(std::vector<ColumnDescription> columns);
    const std::vector<ColumnDescription>& columns() const { return columns_; }

    // Reads the fetched row of `source`; false when a column could not be read.
    bool Read(SQLHSTMT source);
    // Binds the row as the parameters of `insert`.
    bool Bind(SQLHSTMT insert);

    // The image of the row.
    const std::string& Image();
    // Takes an image; false (the row unchanged) when it is not one of these columns.
    bool Take(const void* image, size_t length);
    // Every column NULL.
    void Clear();

    // A column's value, nullopt for NULL; and setting one.
    const std::optional<std::string>& Value(size_t column) const { return values_[column]; }
    void SetValue(size_t column, std::optional<std::string> value);

private:
    std::vector<ColumnDescription> columns_;
    std::vector<std::optional<std::string>> values_;
    std::vector<SQLLEN> lengths_;
    std::string image_;
    bool imageValid_ = false;
};

}  // namespace velta::host
