// The DSN files that tell which ODBC data source holds the general data ("ROOT.DSN") and each
// firm's ("FIRM_nnn.DSN"), and the rule that names those data sources.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "velta/abi/com.h"

namespace velta::penrook {

// The data source name "VELTAnnn_XXXXXXXX" of a DSN file path or folder and a firm: with a firm
// other than 0 the path's "%03u" stands for the firm's three digits (replaced as text, never used
// as a format). E_FAIL for an empty path.
HRESULT GetDsnName(std::string_view path, uint8_t firm, std::string& name);

enum class ServerKind { kSqlServer, kOracle };

struct DsnFileTarget {
    ServerKind kind = ServerKind::kSqlServer;
    std::string odbcDriver;
    std::string server;
};

// Writes the folder's ROOT.DSN (firm 0) or FIRM_nnn.DSN: the whole file anew under a temporary
// name, renamed over the old one, so a failed write answers E_FAIL and keeps the old file. E_FAIL
// for an empty folder.
HRESULT CreateDsnFile(const DsnFileTarget& target, std::string_view folder, uint8_t firm, std::string_view database,
                      std::string* path, std::string* dataSource);

// The ODBC driver an Oracle DSN file names: its [ODBC] DRIVER (at most 254 characters), or with an
// "OraHome92" driver on a machine whose Oracle client is 9.2.0.4.0 its non-empty ALTDRIVER. False
// (after a box, `driver` "-") when the file names none.
bool GetOracleOdbcDriver(std::string_view dsnFile, std::string& driver);

}  // namespace velta::penrook
