/*
 * Brings a server table to the fields of a TableDescr by generating SQL and running it over ODBC.
 * ConvertStructure compares the server's columns with the wanted ones and either adds the lacking
 * ones or answers kRebuildNeeded; Rebuild then renames the table, creates it anew, copies the
 * shared columns through CopyRows and drops the old one. Names are quoted and column lists built
 * before a WriteTransaction opens, so a bad description fails before any change. After that an
 * early return is enough to undo the work, because the transaction's destructor rolls back what
 * was not committed.
 */
#include "structure_conversion.h"

#include <sqlext.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "field_values.h"
#include "odbc_statement.h"
#include "row_image.h"
#include "server_names.h"
#include "server_tables.h"
#include "velta/abi/ascii_case.h"
#include "write_transaction.h"

namespace velta::host {

namespace {

// The description's columns; false when a field is of a type no column keeps.
bool ColumnsOf(const TableDescr& target, std::vector<ColumnDescription>& columns) {
    if (target.name == nullptr || target.fields == nullptr) return false;
    // The field array has no count; a null pointer ends it.
    for (MeroFD* const* field = target.fields; *field != nullptr; ++field) {
        std::optional<ColumnDescription> column = ColumnOfField(**field);
        // Columns already appended stay in the vector, so its content counts only when the result
        // is true.
        if (!column || column->name.empty()) return false;
        columns.push_back(std::move(*column));
    }
    return !columns.empty();
}

// Compared through ascii::SameName because the server may keep the name in another case than the
// description. The pointer leads into `shape` and lasts only as long as its column vector is
// unchanged.
const ColumnDescription* Named(const TableShape& shape, const std::string& name) {
    const auto found = std::find_if(shape.columns.begin(), shape.columns.end(), [&](const ColumnDescription& column) {
        return ascii::SameName(column.name, name);
    });
    return found != shape.columns.end() ? &*found : nullptr;
}

// One statement on the connection; false after its code went to `error`.
bool Executed(SQLHDBC connection, const std::string& text, const ErrorSink& error) {
    OdbcStmt statement;
    if (SQL_SUCCEEDED(statement.Alloc(connection)) && Ran(statement.ExecDirect(text))) return true;
    error(static_cast<uint32_t>(statement.NativeError()));
    return false;
}

// The commit runs on the connection, not on a statement, so its code is read from the connection
// handle.
bool Committed(WriteTransaction& transaction, SQLHDBC connection, const ErrorSink& error) {
    if (transaction.Commit()) return true;
    error(static_cast<uint32_t>(NativeError(SQL_HANDLE_DBC, connection)));
    return false;
}

// The old table's rows in the new one, each value read as the old column's kind and bound as the
// new one's, so the driver converts it; the count copied, or nullopt after the code went to `error`.
std::optional<int64_t> CopyRows(SQLHDBC connection, const std::string& from, const std::string& to,
                                const std::vector<ColumnDescription>& oldColumns,
                                const std::vector<ColumnDescription>& newColumns, const ErrorSink& error) {
    const ServerNames names(connection);
    std::string list;
    std::string marks;
    for (const ColumnDescription& column : newColumns) {
        // The same list serves the SELECT and the INSERT, which makes position i the same column
        // on both sides; two columns give "?, ?" for the marks.
        list += (list.empty() ? "" : ", ") + names(column.name);
        marks += marks.empty() ? "?" : ", ?";
    }
    OdbcStmt select;
    OdbcStmt insert;
    // Takes the statement that failed, since each ODBC statement holds its own diagnostics.
    const auto failed = [&](const OdbcStmt& statement) {
        error(static_cast<uint32_t>(statement.NativeError()));
        return std::nullopt;
    };
    if (!SQL_SUCCEEDED(select.Alloc(connection)) ||
        !SQL_SUCCEEDED(select.ExecDirect("SELECT " + list + " FROM " + from)))
        return failed(select);
    if (!SQL_SUCCEEDED(insert.Alloc(connection)) ||
        !SQL_SUCCEEDED(insert.Prepare("INSERT INTO " + to + " (" + list + ") VALUES (" + marks + ")")))
        return failed(insert);
    // The two vectors run in parallel: oldColumns[i] and newColumns[i] are one column, by its
    // server kind and by its wanted kind.
    RowImage read(oldColumns);
    RowImage written(newColumns);
    int64_t copied = 0;
    // SQL_NO_DATA is the one normal way out; any other unsuccessful fetch is a failure, so a
    // broken read is not taken for the end of the table. The count rises only after a row's insert
    // has succeeded.
    for (SQLRETURN fetched = select.Fetch(); fetched != SQL_NO_DATA; fetched = select.Fetch(), ++copied) {
        if (!SQL_SUCCEEDED(fetched) || !read.Read(select.Handle())) return failed(select);
        for (size_t i = 0; i < newColumns.size(); ++i) written.SetValue(i, read.Value(i));
        if (!written.Bind(insert.Handle()) || !SQL_SUCCEEDED(insert.Execute())) return failed(insert);
    }
    return copied;
}

// The column list of a CREATE TABLE of the description; nullopt after `error` when a name cannot be
// quoted.
std::optional<std::string> CreatedColumns(const ServerNames& names, const std::vector<ColumnDescription>& wanted,
                                          const std::string& bytesType, const ErrorSink& error) {
    std::string created;
    for (const ColumnDescription& column : wanted) {
        const std::string quoted = names(column.name);
        // An empty result means the name cannot be quoted. Code 0 is reported because no server
        // statement failed.
        if (quoted.empty()) {
            error(0);
            return std::nullopt;
        }
        created += (created.empty() ? "" : ", ") + quoted + " " + ServerType(column, bytesType);
    }
    return created;
}

}  // namespace

int ConvertStructure(SQLHDBC connection, const TableDescr& target, const ErrorSink& error) {
    std::vector<ColumnDescription> wanted;
    // The null check comes first because a std::string cannot be built from a null pointer.
    const std::optional<TableShape> server =
        target.name != nullptr ? DescribeServerTable(connection, target.name) : std::nullopt;
    const ServerNames names(connection);
    const std::string table = target.name != nullptr ? names(target.name) : "";
    if (!server || !ColumnsOf(target, wanted) || table.empty()) {
        error(0);
        return kConversionFailed;
    }
    const std::string bytesType = ServerBytesType(connection);
    std::vector<std::string> additions;
    // All columns are checked before the first ALTER TABLE runs, so a kind mismatch in the last
    // column still leaves the table untouched, even if additions were already collected. Only the
    // kind is compared: a differing width neither alters the column nor asks for a rebuild, and
    // server columns the description lacks are left alone.
    for (const ColumnDescription& column : wanted) {
        const ColumnDescription* present = Named(*server, column.name);
        if (present != nullptr && present->kind != column.kind) return kRebuildNeeded;
        const std::string quoted = names(column.name);
        if (quoted.empty()) {
            error(0);
            return kConversionFailed;
        }
        if (present == nullptr)
            additions.push_back("ALTER TABLE " + table + " ADD " + quoted + " " + ServerType(column, bytesType));
    }
    // Nothing is lacking, so no transaction is opened.
    if (additions.empty()) return 0;
    WriteTransaction transaction(connection);
    if (!transaction.started()) {
        error(static_cast<uint32_t>(NativeError(SQL_HANDLE_DBC, connection)));
        return kConversionFailed;
    }
    // Returning from the middle of the additions destroys `transaction` uncommitted, which rolls
    // back those that had run.
    for (const std::string& text : additions)
        if (!Executed(connection, text, error)) return kConversionFailed;
    return Committed(transaction, connection, error) ? 0 : kConversionFailed;
}

int Rebuild(SQLHDBC connection, const TableDescr& target, RebuildProgress progress, const ErrorSink& error) {
    std::vector<ColumnDescription> wanted;
    const std::optional<TableShape> server =
        target.name != nullptr ? DescribeServerTable(connection, target.name) : std::nullopt;
    const ServerNames names(connection);
    const std::string table = target.name != nullptr ? names(target.name) : "";
    // The name the old table carries during the rebuild: "Item" becomes "Item_old" before quoting.
    // If a table of that name already exists, the rename fails and the rebuild ends there.
    const std::string old = target.name != nullptr ? names(std::string(target.name) + "_old") : "";
    if (!server || !ColumnsOf(target, wanted) || table.empty() || old.empty()) {
        error(0);
        return 0;
    }
    const std::optional<std::string> created = CreatedColumns(names, wanted, ServerBytesType(connection), error);
    if (!created) return 0;
    // Filled together so that equal indexes mean the same column, as CopyRows requires. With A, B,
    // C on the server and A, C, D described, both hold A and C: B goes away with the old table,
    // and D is left out of the INSERT, so the server fills it with its default, normally null.
    std::vector<ColumnDescription> oldKept;  // the old table's columns that the description keeps
    std::vector<ColumnDescription> newKept;
    for (const ColumnDescription& column : wanted) {
        if (const ColumnDescription* present = Named(*server, column.name)) {
            oldKept.push_back(*present);
            newKept.push_back(column);
        }
    }
    WriteTransaction transaction(connection);
    // The rename has to come first, as it frees the name for the new table.
    if (!transaction.started() || !Executed(connection, "ALTER TABLE " + table + " RENAME TO " + old, error) ||
        !Executed(connection, "CREATE TABLE " + table + " (" + *created + ")", error))
        return 0;
    // Stays 0 when the two structures share no column: the old records are then dropped uncopied
    // and the rebuild still counts as done.
    std::optional<int64_t> copied = 0;
    if (!newKept.empty()) copied = CopyRows(connection, old, table, oldKept, newKept, error);
    if (!copied) return 0;
    // The old table is dropped only after the whole copy succeeded, and in the same transaction,
    // so a failing drop or commit brings back the original.
    if (!Executed(connection, "DROP TABLE " + old, error) || !Committed(transaction, connection, error)) return 0;
    // Called after the commit, so a count is reported only for records that are really in place.
    if (progress != nullptr) progress(*copied);
    return 1;
}

// Does not ask first whether the table exists; if it does, the server refuses the CREATE TABLE and
// its code goes to `error`.
int CreateTable(SQLHDBC connection, const TableDescr& target, const ErrorSink& error) {
    std::vector<ColumnDescription> wanted;
    const ServerNames names(connection);
    const std::string table = target.name != nullptr ? names(target.name) : "";
    if (!ColumnsOf(target, wanted) || table.empty()) {
        error(0);
        return 0;
    }
    const std::optional<std::string> created = CreatedColumns(names, wanted, ServerBytesType(connection), error);
    if (!created) return 0;
    WriteTransaction transaction(connection);
    if (!transaction.started() || !Executed(connection, "CREATE TABLE " + table + " (" + *created + ")", error))
        return 0;
    return Committed(transaction, connection, error) ? 1 : 0;
}

}  // namespace velta::host
