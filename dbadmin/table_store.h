// Storing the catalogue's tables into table files, on a worker beside the transfer dialog.
#pragma once

#include <string>

namespace velta::penrook {

// Each table of the catalogue of the data path (those named `filter`, without case, when it is not
// empty) into "<file>.dt" of the folder, its rows in one transaction of the file: 0; 1002 when a
// table was skipped or cut (after the others; a cut table's file removed) or a file could not be
// made (the store stops), each table told in its box; 1001 on Cancel (the file being written removed).
int StoreCatalogueTables(const std::string& dataPath, const std::string& folder, const std::string& filter);

// The worker of the store exports.
void StoreWorker();

}  // namespace velta::penrook
