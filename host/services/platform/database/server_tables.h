// What the transfer asks the catalogue's server: a table's columns in their kinds, and the
// server's own name of a byte block.
#pragma once

#include <sql.h>

#include <optional>
#include <string>

#include "table_file.h"

namespace velta::host {

// The schema the connection's unqualified names reach, where one database holds several (on
// PostgreSQL the first of the search path: the general data and each firm are schemas of one
// database); empty where the server has no such choice.
std::string ConnectionSchema(SQLHDBC connection);

// The table's columns as SQLColumns lists them in the connection's schema; nullopt when it lists none
// or one of no kind.
std::optional<TableShape> DescribeServerTable(SQLHDBC connection, const std::string& table);

// The type name the server gives a long byte block (SQLGetTypeInfo), "BLOB" when it names none.
std::string ServerBytesType(SQLHDBC connection);

}  // namespace velta::host
