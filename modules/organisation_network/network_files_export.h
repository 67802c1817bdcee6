// The network export (command 1400) and the writers of its files, with what the change exports
// share with it: the files' paths, the organisations the export takes and the site lists.
#pragma once

#include <cstdint>
#include <vector>

#include "network_files_io.h"
#include "network_files_record.h"
#include "network_tables.h"
#include "statement.h"

namespace velta::network {

// Writers of one file each in the directory: 1 written, 0 failed.
int KshExpFIO(const char* directory);
int KshExpKMIN(const char* directory);
int KshExpFPO(const char* directory);
int KshExpFMEREGA(const char* directory);
int KshExpEmptyCor(const char* directory);

// 1 done, -1 some file failed, -2 no KVK given, 0 cancelled.
int KshExportNetwork();

// The layout of the file.
const char* NetworkFileLayout(NetworkFile file);
// The file's path in the directory under the name the form holds.
FilePath ExportPath(const char* directory, NetworkFile file);
bool FileChosen(NetworkFile file);
// The form gave no KVK.
bool NoKvkChosen();
// The organisation is open on the export date and has the export's KVK.
bool TakenOnExportDate(const OrgRecord& org);
bool HasChosenKvk(const OrgRecord& org);
// The values of the site list statement's column for the current site.
std::vector<int32_t> SiteList(const obligations::Statement& statement, const char* column);
bool Contains(const std::vector<int32_t>& list, int32_t value);
// The four network files whose switches are on, in their order; false when one of them failed.
bool WriteNetworkFiles(const char* directory);

}  // namespace velta::network
