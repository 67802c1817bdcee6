/*
 * Carries a row between two ODBC statements through buffers the copier owns, one string and one
 * length for each column. Read fills them from the fetched row and Bind gives their addresses to
 * the insert. ODBC reads bound buffers only when the statement executes, so the order for each row
 * is fetch, Read, Bind, execute, and the copier must live until then.
 */
#include "row_copy.h"

#include <sqlext.h>

#include <utility>

namespace velta::penrook {

namespace {

constexpr size_t kFirstRead = 256;

// The whole value of column `number`, read in pieces while the driver has more.
bool ReadColumn(SQLHSTMT source, SQLUSMALLINT number, SQLSMALLINT cType, std::string& value, SQLLEN& length) {
    // For character data the driver ends each piece with a zero, which takes a byte of the buffer
    // but is no part of the value.
    const size_t terminator = cType == SQL_C_CHAR ? 1 : 0;
    value.assign(kFirstRead, '\0');
    size_t filled = 0;
    for (;;) {
        SQLLEN piece = 0;
        const SQLRETURN rc = SQLGetData(source, number, cType, value.data() + filled,
                                        static_cast<SQLLEN>(value.size() - filled), &piece);
        if (rc == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(rc)) return false;
        if (piece == SQL_NULL_DATA) {
            // The marker is kept as the length, which Bind passes on as the indicator, so NULL
            // stays distinct from an empty value.
            length = SQL_NULL_DATA;
            value.clear();
            return true;
        }
        const size_t room = value.size() - filled - terminator;
        if (rc == SQL_SUCCESS || (piece != SQL_NO_TOTAL && static_cast<size_t>(piece) <= room)) {
            filled += static_cast<size_t>(piece);
            break;
        }
        // The piece was cut, so only the room counts as filled and the next one overwrites the
        // terminator. Text of 600 characters fills 255 of 256 bytes, then 511 of 512, and the last
        // 89 fit in 1024.
        filled += room;
        value.resize(value.size() * 2);
    }
    value.resize(filled);
    length = static_cast<SQLLEN>(filled);
    return true;
}

}  // namespace

RowCopier::RowCopier(std::vector<ColumnDescription> columns)
    : columns_(std::move(columns)), values_(columns_.size()), lengths_(columns_.size()) {}

bool RowCopier::Read(SQLHSTMT source) {
    // ODBC numbers columns from 1. They are read in rising order, which many drivers require of
    // SQLGetData.
    for (size_t i = 0; i < columns_.size(); ++i)
        if (!ReadColumn(source, static_cast<SQLUSMALLINT>(i + 1), CTypeOf(columns_[i].kind), values_[i], lengths_[i]))
            return false;
    return true;
}

bool RowCopier::Bind(SQLHSTMT insert) {
    for (size_t i = 0; i < columns_.size(); ++i) {
        const ColumnDescription& column = columns_[i];
        // Bound anew for each row, because Read may have moved a buffer by growing it and the
        // sizes passed here follow the current value.
        if (!SQL_SUCCEEDED(SQLBindParameter(insert, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT,
                                            CTypeOf(column.kind), SqlTypeOf(column.kind), BindSize(column, lengths_[i]),
                                            DecimalsOf(column.kind), values_[i].data(),
                                            static_cast<SQLLEN>(values_[i].size()), &lengths_[i])))
            return false;
    }
    return true;
}

}  // namespace velta::penrook
