// The connection of a platform catalogue to the database server from a DSN file: the ODBC data
// source made sure of, a test login of the DBA (the login dialog after a refused authorisation),
// the platform's connect-parameter list filled and connected.
#pragma once

#include <string>

namespace velta::penrook {

// The set-up codes of a DSN file besides those of result_codes.h.
inline constexpr int kNoServerName = 9;
inline constexpr int kNoDataSource = 10;

// The catalogue of the root DSN file under the data path: 0 connected (or already), 9, 10, -1 the
// login or the platform refused, 1001 the login cancelled, 1002 the platform directory missing or
// the platform not bound. `owner` owns the boxes and the login dialog.
int ConnectFromDsnFile(void* owner, const std::string& dsnFile, const std::string& dataPath);
// The catalogue of one firm's DSN file ("<root>\DOS\FIRM_001.DSN" connects "<root>\DAT\FIRM_001"):
// 0, 9, 10, -1; no login dialog.
int ConnectFirmDsn(void* owner, const std::string& dsnFile);
// ConnectFirmDsn for every "DOS\firm_*.dsn" of the root, whatever each answers; 0.
int ForEachFirmDsn(void* owner, const std::string& rootFolder);

// The ODBC installer's add (1) or configure (2) of a data source failed: its box text.
std::string DataSourceFailureText();

}  // namespace velta::penrook
