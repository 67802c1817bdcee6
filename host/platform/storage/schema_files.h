// The host's tables that no module describes, created from the .sql files of one folder
// (resources/schema/): the demo, the module tests and the SQL corpus all create them from there.
#pragma once

#include <filesystem>

#include "storage/connection.h"

namespace velta::storage {

// Runs every .sql file of the folder on the connection, in name order. Throws StorageError naming
// the file when the folder holds none, a file cannot be read or one of its statements fails.
void CreateSchemaTables(Connection& connection, const std::filesystem::path& folder);

}  // namespace velta::storage
