/*
 * Prepares and runs parameterised statements on a server found by its data source's name. The
 * finder supplies the connection, MarkParameters turns named parameters into positional markers,
 * and the prepared statement keeps the names in marker order for the caller to supply values. Each
 * run binds the values, executes and collects all rows in memory. Errors travel as text, where an
 * empty string means success.
 */
#include "server_statement.h"

#include <sqlext.h>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "column_kinds.h"
#include "odbc_statement.h"

namespace velta::host {

namespace {

// Plain ranges keep the test free of the locale; a byte outside ASCII ends a name.
bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

// The end of what opens at `at` and runs to `close` (its end when it is not closed).
size_t EndOf(std::string_view text, size_t at, std::string_view close) {
    // The search starts at `at`, so a caller whose opening and closing marks could overlap has to
    // pass the position after the opening one.
    const size_t end = text.find(close, at);
    return end == std::string_view::npos ? text.size() : end + close.size();
}

// A value as the driver takes it, kept until the statement ran.
struct BoundValue {
    std::string bytes;
    int64_t integer = 0;
    double real = 0;
    // The driver reads this at execution, so it lives beside the value instead of in Bind.
    SQLLEN length = 0;
};

// Column `number` of the fetched row read whole in the C type (SQL_C_CHAR or SQL_C_BINARY).
bool ReadWhole(SQLHSTMT statement, SQLUSMALLINT number, SQLSMALLINT type, storage::SqlValue& value) {
    std::optional<std::string> bytes;
    if (!ReadWholeColumn(statement, number, type, bytes)) return false;
    if (!bytes)
        value = std::monostate{};
    else if (type == SQL_C_CHAR)
        value = std::move(*bytes);
    else
        value = storage::Blob{{bytes->begin(), bytes->end()}};
    return true;
}

// Column `number` of the fetched row as a number of the C type.
template <class Number>
bool ReadNumber(SQLHSTMT statement, SQLUSMALLINT number, SQLSMALLINT type, storage::SqlValue& value) {
    Number read = 0;
    SQLLEN length = 0;
    if (!SQL_SUCCEEDED(SQLGetData(statement, number, type, &read, sizeof read, &length))) return false;
    // NULL shows only in the length; `read` would still be 0 and look like a real number.
    value = length == SQL_NULL_DATA ? storage::SqlValue() : storage::SqlValue(read);
    return true;
}

// A column read as the value its kind holds; false when it could not be read.
bool ReadColumn(SQLHSTMT statement, SQLUSMALLINT number, SQLSMALLINT sqlType, SQLSMALLINT decimals,
                storage::SqlValue& value) {
    // A type without a kind of its own is read as text.
    switch (KindOfSqlType(sqlType).value_or(ColumnKind::Text)) {
        case ColumnKind::Integer:
            return ReadNumber<int64_t>(statement, number, SQL_C_SBIGINT, value);
        case ColumnKind::Sum:
            // An exact number without decimals is a whole number.
            if ((sqlType == SQL_NUMERIC || sqlType == SQL_DECIMAL) && decimals == 0)
                return ReadNumber<int64_t>(statement, number, SQL_C_SBIGINT, value);
            return ReadNumber<double>(statement, number, SQL_C_DOUBLE, value);
        case ColumnKind::Bytes:
            return ReadWhole(statement, number, SQL_C_BINARY, value);
        default:
            return ReadWhole(statement, number, SQL_C_CHAR, value);
    }
}

// Owns one prepared statement. Prepare must succeed before Run, which may then be repeated with
// new values without preparing the text again.
class OdbcServerStatement final : public ServerStatement {
public:
    explicit OdbcServerStatement(std::vector<std::string> names) : names_(std::move(names)) {}

    // Prepared and described, so that the server judges the text now; its message when it refused.
    std::string Prepare(SQLHDBC connection, const std::string& text) {
        SQLSMALLINT columns = 0;
        if (!SQL_SUCCEEDED(statement_.Alloc(connection)) || !SQL_SUCCEEDED(statement_.Prepare(text)) ||
            !SQL_SUCCEEDED(SQLNumResultCols(statement_.Handle(), &columns))) {
            // The message is taken before the cursor is closed, because a further call on the
            // handle clears its diagnostics.
            std::string refusal = Refusal();
            // A driver keeps the refused description's result until the cursor is closed.
            SQLFreeStmt(statement_.Handle(), SQL_CLOSE);
            return refusal;
        }
        return {};
    }

    const std::vector<std::string>& ParameterNames() const override { return names_; }

    // Values are matched to markers by position, one for each entry of ParameterNames and in that
    // order.
    std::string Run(const std::vector<storage::SqlValue>& values, ServerRows& result) override {
        SQLHSTMT statement = statement_.Handle();
        // An earlier run that failed while reading rows leaves its cursor open, and its parameters
        // still point into a vector that is gone. Both are dropped before anything new is bound.
        SQLFreeStmt(statement, SQL_CLOSE);
        SQLFreeStmt(statement, SQL_RESET_PARAMS);
        // Sized once, before binding: the driver holds addresses inside the elements, and growing
        // the vector would move them. It lives until Run returns, well past the execution.
        std::vector<BoundValue> bound(values.size());
        for (size_t i = 0; i < values.size(); ++i)
            if (!Bind(static_cast<SQLUSMALLINT>(i + 1), values[i], bound[i])) return Refusal();
        const SQLRETURN ran = SQLExecute(statement);
        // SQL_NO_DATA passes too, as an update that matched no row is not a refusal.
        if (!Ran(ran)) return Refusal();
        SQLSMALLINT count = 0;
        if (!SQL_SUCCEEDED(SQLNumResultCols(statement, &count))) return Refusal();
        std::vector<SQLSMALLINT> types(static_cast<size_t>(count));
        std::vector<SQLSMALLINT> decimals(static_cast<size_t>(count));
        // The former result is cleared only once execution has succeeded. A failure after this
        // point can leave part of the rows in `result`, so they count only when the returned text
        // is empty.
        result.columns.clear();
        result.rows.clear();
        for (SQLSMALLINT c = 0; c < count; ++c) {
            // A column name longer than 255 bytes is cut to leave room for the zero byte, which
            // still counts as success.
            std::array<SQLCHAR, 256> name{};
            SQLSMALLINT nameLength = 0;
            SQLULEN size = 0;
            SQLSMALLINT nullable = 0;
            if (!SQL_SUCCEEDED(SQLDescribeCol(statement, static_cast<SQLUSMALLINT>(c + 1), name.data(),
                                              static_cast<SQLSMALLINT>(name.size()), &nameLength, &types[c], &size,
                                              &decimals[c], &nullable)))
                return Refusal();
            result.columns.emplace_back(reinterpret_cast<const char*>(name.data()));
        }
        // A statement without result columns has no cursor, and fetching from it would be an
        // error.
        if (count == 0) return {};
        for (SQLRETURN fetched = SQLFetch(statement); fetched != SQL_NO_DATA; fetched = SQLFetch(statement)) {
            if (!SQL_SUCCEEDED(fetched)) return Refusal();
            // The row gets all its slots first, then is read from left to right, the order that
            // SQLGetData requires with many drivers.
            std::vector<storage::SqlValue>& row = result.rows.emplace_back(static_cast<size_t>(count));
            for (SQLSMALLINT c = 0; c < count; ++c)
                if (!ReadColumn(statement, static_cast<SQLUSMALLINT>(c + 1), types[c], decimals[c], row[c]))
                    return Refusal();
        }
        // Ends the cursor but keeps the prepared statement for the next run.
        SQLFreeStmt(statement, SQL_CLOSE);
        return {};
    }

private:
    std::string Refusal() const {
        std::string message = DiagnosticText(SQL_HANDLE_STMT, statement_.Handle());
        // The fallback text matters because callers take an empty string for success, even when
        // the driver gives no diagnostic.
        return message.empty() ? "the server refused the statement" : message;
    }

    // Copies the value into `bound` and binds that copy, choosing the ODBC types by what the value
    // holds.
    bool Bind(SQLUSMALLINT number, const storage::SqlValue& value, BoundValue& bound) {
        SQLHSTMT statement = statement_.Handle();
        SQLSMALLINT cType = SQL_C_CHAR;
        SQLSMALLINT sqlType = SQL_VARCHAR;
        SQLPOINTER data = nullptr;
        // Stays at least 1 for NULL and empty values, since some drivers reject a character
        // parameter of size zero.
        SQLULEN size = 1;
        if (const auto* integer = std::get_if<int64_t>(&value)) {
            bound.integer = *integer;
            cType = SQL_C_SBIGINT;
            sqlType = SQL_BIGINT;
            data = &bound.integer;
            bound.length = sizeof bound.integer;
        } else if (const auto* real = std::get_if<double>(&value)) {
            bound.real = *real;
            cType = SQL_C_DOUBLE;
            sqlType = SQL_DOUBLE;
            data = &bound.real;
            bound.length = sizeof bound.real;
        } else if (const auto* text = std::get_if<std::string>(&value)) {
            bound.bytes = *text;
            data = bound.bytes.data();
            bound.length = static_cast<SQLLEN>(bound.bytes.size());
            size = std::max<SQLULEN>(bound.bytes.size(), 1);
        } else if (const auto* blob = std::get_if<storage::Blob>(&value)) {
            bound.bytes.assign(blob->bytes.begin(), blob->bytes.end());
            cType = SQL_C_BINARY;
            sqlType = SQL_VARBINARY;
            data = bound.bytes.data();
            bound.length = static_cast<SQLLEN>(bound.bytes.size());
            size = std::max<SQLULEN>(bound.bytes.size(), 1);
        } else {
            // NULL goes out as a character parameter without data; this length is what marks it.
            bound.length = SQL_NULL_DATA;
        }
        return SQL_SUCCEEDED(SQLBindParameter(statement, number, SQL_PARAM_INPUT, cType, sqlType, size, 0, data,
                                              bound.length, &bound.length));
    }

    std::vector<std::string> names_;
    OdbcStmt statement_;
};

}  // namespace

// Walks the text once, copying literals, quoted names and comments whole so that a colon inside
// them is left alone. "a = :id AND b = ':x'" becomes "a = ? AND b = ':x'" with the one name "id".
// A name used twice yields two markers and two entries.
MarkedText MarkParameters(std::string_view text) {
    MarkedText marked;
    size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        size_t end = at + 1;
        if (c == '\'') {
            // A doubled quote, as in 'it''s', is taken as two literals side by side, and both are
            // copied unchanged.
            end = EndOf(text, at + 1, "'");
        } else if (c == '"') {
            end = EndOf(text, at + 1, "\"");
        } else if (text.substr(at, 2) == "--") {
            end = EndOf(text, at, "\n");
        } else if (text.substr(at, 2) == "/*") {
            end = EndOf(text, at + 2, "*/");
        } else if (text.substr(at, 2) == "::") {
            // Both colons are passed together; otherwise the second one in "x::int" would begin a
            // parameter called "int".
            end = at + 2;
        } else if (c == ':' && at + 1 < text.size() && IsNameStart(text[at + 1])) {
            // A colon followed by something other than a name start, as in ":=" or ":30", is
            // copied as it stands.
            end = at + 1;
            while (end < text.size() && IsNameChar(text[end])) ++end;
            marked.names.emplace_back(text.substr(at + 1, end - at - 1));
            marked.text += '?';
            at = end;
            continue;
        }
        marked.text += text.substr(at, end - at);
        at = end;
    }
    return marked;
}

bool OdbcServerStatements::Serves(const std::string& dataSource) { return finder_(dataSource) != SQL_NULL_HDBC; }

std::unique_ptr<ServerStatement> OdbcServerStatements::Prepare(const std::string& dataSource, const std::string& text,
                                                               std::string& error) {
    // The connection is borrowed and looked up anew for each statement; it must stay open for as
    // long as the returned statement is used.
    SQLHDBC connection = finder_(dataSource);
    if (connection == SQL_NULL_HDBC) {
        error = "no connected server for " + dataSource;
        return nullptr;
    }
    MarkedText marked = MarkParameters(text);
    auto statement = std::make_unique<OdbcServerStatement>(std::move(marked.names));
    // Only the names were moved out above, so the marked text is still whole here.
    error = statement->Prepare(connection, marked.text);
    // Returning null also destroys the refused statement, which frees its handle.
    if (!error.empty()) return nullptr;
    return statement;
}

}  // namespace velta::host
