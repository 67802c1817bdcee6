// Loading table files into the server, on a worker beside the transfer dialog.
#pragma once

#include <string>

namespace velta::penrook {

// Each "*.dt" file of the folder (only the one named `filter`, without case, when it is not empty)
// into a new table of the catalogue of the data path, named as the file's table and created with
// all its rows in one transaction: 0; 1002 when a file is no table file, its table could not be
// created or a row not inserted (the load stops; that table keeps nothing); 1001 on Cancel (that
// table keeps nothing).
int LoadTableFiles(const std::string& dataPath, const std::string& folder, const std::string& filter);

// The worker of the load exports.
void LoadWorker();

}  // namespace velta::penrook
