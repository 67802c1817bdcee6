/*
 * Maps between ODBC data types, the five column kinds and the types used in table files, on
 * servers and in bound parameters. A server column enters through KindOfSqlType and a table file's
 * description through KindNamed; from then on the kind alone selects a row of kKinds. BindSize and
 * ServerType also look at the column, since texts and byte blocks have no fixed size in the table.
 */
#include "column_kinds.h"

#include <sqlext.h>

#include <algorithm>
#include <array>

namespace velta::host {

namespace {

// One row holds all that is fixed for a kind. A new ColumnKind needs a row here, because RowOf
// relies on finding one.
struct KindRow {
    ColumnKind kind;
    const char* name;
    const char* fileType;
    const char* serverType;  // null: the text's width, or the server's byte block
    // Every kind but Bytes travels as characters, so a sum's digits do not pass through a binary
    // floating-point value.
    SQLSMALLINT cType;
    SQLSMALLINT sqlType;
    SQLULEN bindSize;  // 0: the text's width or the value's length
    SQLSMALLINT decimals;
};

constexpr std::array kKinds = {
    // An integer of any width is kept whole: a server's 64-bit column is one on every road.
    KindRow{ColumnKind::Integer, "integer", "INTEGER", "BIGINT", SQL_C_CHAR, SQL_BIGINT, 20, 0},
    KindRow{ColumnKind::Sum, "sum", "TEXT", "NUMERIC(20,6)", SQL_C_CHAR, SQL_NUMERIC, 20, 6},
    KindRow{ColumnKind::Date, "date", "TEXT", "DATE", SQL_C_CHAR, SQL_TYPE_DATE, 10, 0},
    KindRow{ColumnKind::Text, "text", "TEXT", nullptr, SQL_C_CHAR, SQL_VARCHAR, 0, 0},
    KindRow{ColumnKind::Bytes, "bytes", "BLOB", nullptr, SQL_C_BINARY, SQL_LONGVARBINARY, 0, 0},
};

// Searches by kind, so the order of the rows is free. The result is dereferenced unchecked, which
// holds as long as each enumerator has its row.
const KindRow& RowOf(ColumnKind kind) {
    return *std::find_if(kKinds.begin(), kKinds.end(), [kind](const KindRow& row) { return row.kind == kind; });
}

}  // namespace

std::optional<ColumnKind> KindOfSqlType(SQLSMALLINT type) {
    switch (type) {
        case SQL_TINYINT:
        case SQL_SMALLINT:
        case SQL_INTEGER:
        case SQL_BIGINT:
        case SQL_BIT:
            return ColumnKind::Integer;
        case SQL_NUMERIC:
        // Floating-point columns join the exact decimals here, so ServerType gives them six
        // decimals on the server they are carried to.
        case SQL_DECIMAL:
        case SQL_FLOAT:
        case SQL_REAL:
        case SQL_DOUBLE:
            return ColumnKind::Sum;
        case SQL_TYPE_DATE:
        // SQL_DATE is the ODBC 2 code for a date and SQL_TYPE_DATE the ODBC 3 one; a driver may
        // report either.
        case SQL_DATE:
            return ColumnKind::Date;
        case SQL_CHAR:
        case SQL_VARCHAR:
        case SQL_LONGVARCHAR:
        case SQL_WCHAR:
        case SQL_WVARCHAR:
        case SQL_WLONGVARCHAR:
            return ColumnKind::Text;
        case SQL_BINARY:
        case SQL_VARBINARY:
        case SQL_LONGVARBINARY:
            return ColumnKind::Bytes;
        default:
            return std::nullopt;
    }
}

const char* KindName(ColumnKind kind) { return RowOf(kind).name; }

// The comparison is exact, case included, against the names KindName gives.
std::optional<ColumnKind> KindNamed(const std::string& name) {
    for (const KindRow& row : kKinds)
        if (name == row.name) return row.kind;
    return std::nullopt;
}

const char* FileType(ColumnKind kind) { return RowOf(kind).fileType; }
SQLSMALLINT CTypeOf(ColumnKind kind) { return RowOf(kind).cType; }
SQLSMALLINT SqlTypeOf(ColumnKind kind) { return RowOf(kind).sqlType; }
SQLSMALLINT DecimalsOf(ColumnKind kind) { return RowOf(kind).decimals; }

SQLULEN BindSize(const ColumnDescription& column, SQLLEN length) {
    if (const SQLULEN size = RowOf(column.kind).bindSize; size != 0) return size;
    const SQLLEN width = column.kind == ColumnKind::Text ? column.width : 0;
    // A text of width 30 holding 5 bytes binds as 30, one holding 45 as 45. The floor of 1 covers
    // an empty value and a negative length such as SQL_NULL_DATA.
    return static_cast<SQLULEN>(std::max<SQLLEN>({width, length, 1}));
}

std::string ServerType(const ColumnDescription& column, const std::string& bytesType) {
    if (const char* type = RowOf(column.kind).serverType) return type;
    // A text of width 0 becomes VARCHAR(1), since a zero width is no valid column type; width 40
    // gives VARCHAR(40).
    return column.kind == ColumnKind::Text ? "VARCHAR(" + std::to_string(std::max(column.width, 1)) + ")" : bytesType;
}

}  // namespace velta::host
