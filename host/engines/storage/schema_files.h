// The host's tables that no module describes, as the .sql files of one folder (resources/schema/)
// define them: the demo, the module tests and the SQL corpus all create them from there. Every file
// runs, in name order, on an empty database of its own; what it leaves there is each table's
// definition (with the columns later files add) and indexes, and the views.
//
// A table lives in one database of a connection: creating the host's tables leaves a table or view
// that any database of the connection already holds as it is, and the catalogue creates a table of
// the host's schema from this definition wherever it would create it from a module's descriptor
// (catalogue.h), so whoever needs it first makes the same table.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "storage/connection.h"

namespace velta::storage {

class HostSchema {
public:
    // Throws StorageError naming the folder or the file: no .sql file, a file that cannot be read,
    // or a statement that fails.
    static HostSchema Read(const std::filesystem::path& folder);

    bool Defines(std::string_view table) const;
    // Creates the table with its indexes in the connection's main database.
    void Create(Connection& connection, std::string_view table) const;
    // Creates every table and view that no database of the connection holds.
    void CreateMissing(Connection& connection) const;

private:
    struct Table {
        std::string create;
        std::vector<std::string> indexes;
    };
    std::map<std::string, Table> tables_;                     // by upper-case name, as SQL finds them
    std::vector<std::pair<std::string, std::string>> views_;  // name, creation in file order
};

// The host's tables of the folder: HostSchema::Read(folder).CreateMissing(connection).
void CreateSchemaTables(Connection& connection, const std::filesystem::path& folder);

}  // namespace velta::storage
