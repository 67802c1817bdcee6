// One row at a time from a statement that selected it to a prepared one that inserts it: each
// column read and bound in its kind's ODBC types, NULL kept as NULL.
#pragma once

#include <sql.h>

#include <string>
#include <vector>

#include "column_kinds.h"

namespace velta::penrook {

class RowCopier {
public:
    explicit RowCopier(std::vector<ColumnDescription> columns);
    // Reads the fetched row of `source`; false when a column could not be read.
    bool Read(SQLHSTMT source);
    // Binds the row read as the parameters of `insert`.
    bool Bind(SQLHSTMT insert);

private:
    std::vector<ColumnDescription> columns_;
    std::vector<std::string> values_;
    std::vector<SQLLEN> lengths_;
};

}  // namespace velta::penrook
