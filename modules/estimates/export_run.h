// What the estimate and change exports share: the folder, the file's name, the export-date stamp
// and the file that goes when it could not be written whole.
#pragma once

#include <cstdint>
#include <string>

#include "statements.h"

namespace velta::estimates {

constexpr int kExportConfirmed = 60417;
constexpr uint8_t kApprovedOwnRows = 2;

int32_t ExportSite();
// prmKshMyNetCd: the site's net code for the year.
void ReadSiteNetCode();
// The folder the user chose; false when the choice was cancelled.
bool ChooseExportFolder(std::string& folder);
// "<folder>/<prefix>_00042.DBF", numbered with the top-level net code or the site's own.
std::string ExportFileName(const std::string& folder, const char* prefix);
// The net code whose lines are exported.
int32_t ExportTopLevel();
// The statement stamps the server date (pCurrDate) into the year's exported documents; false, told,
// when the stamp is not stored (the file, written whole, stays).
bool StampExport(const obligations::Statement& statement);
// Closes the file; false, with the file gone, when a write or the close failed.
bool CloseExportFile(const std::string& file, bool written);

}  // namespace velta::estimates
