/*
 * Asks the server behind an ODBC connection which schema unqualified names reach, which columns a
 * table has, and which type stores long byte blocks. DescribeServerTable folds the table name,
 * narrows the SQLColumns listing to the schema ConnectionSchema found and turns each listed row
 * into a ColumnDescription. Nothing is kept between calls, and a failure comes back as an empty
 * string, nullopt or the "BLOB" default, without a server code.
 */
#include "server_tables.h"

#include <sqlext.h>

#include <array>
#include <string_view>

#include "odbc_statement.h"
#include "server_names.h"

namespace velta::host {

namespace {

constexpr size_t kMaxName = 260;
// Result column positions, counted from 1: name, type and size in SQLColumns' rows, then the type
// name in SQLGetTypeInfo's.
constexpr SQLUSMALLINT kColumnName = 4;
constexpr SQLUSMALLINT kDataType = 5;
constexpr SQLUSMALLINT kColumnSize = 7;
constexpr SQLUSMALLINT kTypeName = 1;

}  // namespace

std::string ConnectionSchema(SQLHDBC connection) {
    std::array<char, kMaxName> dbms{};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(
            SQLGetInfo(connection, SQL_DBMS_NAME, dbms.data(), static_cast<SQLSMALLINT>(dbms.size()), &length)) ||
        std::string_view(dbms.data()) != "PostgreSQL")
        return {};
    OdbcStmt query;
    std::string schema;
    bool isNull = false;
    if (!SQL_SUCCEEDED(query.Alloc(connection)) || !SQL_SUCCEEDED(query.ExecDirect("select current_schema()")) ||
        !SQL_SUCCEEDED(query.Fetch()) || !SQL_SUCCEEDED(query.ReadText(1, kMaxName, schema, isNull)))
        return {};
    return schema;
}

std::optional<TableShape> DescribeServerTable(SQLHDBC connection, const std::string& table) {
    OdbcStmt columns;
    // Asked under the name the server made of it (a table the platform names "User" is "user" on
    // PostgreSQL).
    std::string name = ServerNames(connection).Folded(table);
    std::string schema = ConnectionSchema(connection);
    // A null schema leaves the listing unrestricted; a given one keeps out the columns of a
    // same-named table in another schema.
    if (!SQL_SUCCEEDED(columns.Alloc(connection)) ||
        !SQL_SUCCEEDED(SQLColumns(
            columns.Handle(), nullptr, 0, schema.empty() ? nullptr : reinterpret_cast<SQLCHAR*>(schema.data()),
            schema.empty() ? 0 : SQL_NTS, reinterpret_cast<SQLCHAR*>(name.data()), SQL_NTS, nullptr, 0)))
        return std::nullopt;
    TableShape shape{table, {}};
    bool isNull = false;
    while (SQL_SUCCEEDED(columns.Fetch())) {
        ColumnDescription column;
        SQLSMALLINT type = 0;
        int32_t size = 0;
        SQLLEN length = 0;
        // Read in rising position (4, 5, then 7), since a driver need not let SQLGetData go back
        // to an earlier column.
        if (!SQL_SUCCEEDED(columns.ReadText(kColumnName, kMaxName, column.name, isNull)) ||
            !SQL_SUCCEEDED(SQLGetData(columns.Handle(), kDataType, SQL_C_SSHORT, &type, sizeof type, &length)))
            return std::nullopt;
        const std::optional<ColumnKind> kind = KindOfSqlType(type);
        if (!kind) return std::nullopt;
        column.kind = *kind;
        if (columns.ReadInteger(kColumnSize, size)) column.width = size;
        shape.columns.push_back(column);
    }
    // An unknown table is no error to SQLColumns, it just lists no rows, so the empty list is what
    // tells a missing table.
    if (shape.columns.empty()) return std::nullopt;
    return shape;
}

std::string ServerBytesType(SQLHDBC connection) {
    OdbcStmt types;
    std::string name;
    bool isNull = false;
    // SQLGetTypeInfo puts the type closest to the one asked for first, so one fetch is enough.
    if (SQL_SUCCEEDED(types.Alloc(connection)) && SQL_SUCCEEDED(SQLGetTypeInfo(types.Handle(), SQL_LONGVARBINARY)) &&
        SQL_SUCCEEDED(types.Fetch()) && SQL_SUCCEEDED(types.ReadText(kTypeName, kMaxName, name, isNull)) &&
        !name.empty())
        return name;
    return "BLOB";
}

}  // namespace velta::host
