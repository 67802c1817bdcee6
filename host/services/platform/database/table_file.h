// A table file (".dt"): an SQLite database of one table that keeps its description (the table's
// name, and each column's name, kind and width) beside its rows, so that a load makes the server's
// table from the file alone. It is reached through the SQLite ODBC driver, as the server is.
#pragma once

#include <sql.h>

#include <filesystem>
#include <string>
#include <vector>

#include "column_kinds.h"

namespace velta::host {

struct TableShape {
    std::string name;
    std::vector<ColumnDescription> columns;
};

// An ODBC connection of its own: environment and connection handles, freed at its end.
class OdbcLink {
public:
    OdbcLink() = default;
    ~OdbcLink();
    OdbcLink(const OdbcLink&) = delete;
    OdbcLink& operator=(const OdbcLink&) = delete;

    // False (nothing connected) for an empty text or a refused connection.
    bool Connect(const std::string& connectionText);
    void Close();
    SQLHDBC Handle() const { return connection_; }
    // The native code of the last refused connection.
    int refusal() const { return refusal_; }

private:
    SQLHENV environment_ = SQL_NULL_HENV;
    SQLHDBC connection_ = SQL_NULL_HDBC;
    int refusal_ = 0;
};

class TableFile {
public:
    // A new file of the shape in place of any file of the path, for the owner and group (the
    // password table's for the owner alone), its rows written in one transaction until Commit;
    // false (the native error, or errno, in `error`) when it cannot be made.
    bool Create(const std::filesystem::path& path, const TableShape& shape, int& error);
    // An existing table file and its shape; false when the path holds no table file.
    bool Open(const std::filesystem::path& path, TableShape& shape);
    // The text inserting one row, and the one selecting all rows in column order.
    std::string InsertText() const;
    std::string SelectText() const;
    std::string DeleteText() const;
    std::string CountText() const;
    SQLHDBC Handle() const { return link_.Handle(); }
    bool Commit();
    // Closes and removes a file that Create made and that was not committed.
    void Discard();
    void Close() { link_.Close(); }

private:
    OdbcLink link_;
    std::filesystem::path path_;
    TableShape shape_;
};

}  // namespace velta::host
