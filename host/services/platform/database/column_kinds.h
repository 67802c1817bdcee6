// The kinds of column a transferred table keeps, with what each is on the server, in a table file
// and in the ODBC calls that move it: one table for every road.
#pragma once

#include <sql.h>

#include <optional>
#include <string>
#include <vector>

namespace velta::host {

enum class ColumnKind { Integer, Sum, Date, Text, Bytes };

struct ColumnDescription {
    std::string name;
    ColumnKind kind = ColumnKind::Text;
    int width = 0;  // of a text
};

// The kind of an ODBC data type (SQLColumns' DATA_TYPE); nullopt for a type no kind holds.
std::optional<ColumnKind> KindOfSqlType(SQLSMALLINT type);
// The kind's name in a table file's description, and back.
const char* KindName(ColumnKind kind);
std::optional<ColumnKind> KindNamed(const std::string& name);
// The column's type in a table file: sums and dates as exact texts.
const char* FileType(ColumnKind kind);
// The ODBC types a value of the kind is read and bound as.
SQLSMALLINT CTypeOf(ColumnKind kind);
SQLSMALLINT SqlTypeOf(ColumnKind kind);
// A bound parameter's column size (a text's width or the value's length where the kind has no fixed
// one) and decimal digits.
SQLULEN BindSize(const ColumnDescription& column, SQLLEN length);
SQLSMALLINT DecimalsOf(ColumnKind kind);
// The column's type on a server; `bytesType` is the server's name of a byte block.
std::string ServerType(const ColumnDescription& column, const std::string& bytesType);

}  // namespace velta::host
