// The rebuild of the server objects of one database from the texts of SQLSpr in the general
// database: each object dropped and created again through the database's catalogue connection.
#pragma once

#include <sql.h>

#include <string>

namespace velta::penrook {

// The answers of a rebuild.
inline constexpr int kObjectsRebuilt = 0;
inline constexpr int kNoTextQuery = 1;
inline constexpr int kTextQueryRefused = 2;
inline constexpr int kTextQueryFailed = 3;
inline constexpr int kNoDatabaseConnection = 4;
inline constexpr int kObjectNotCreated = 5;

// The directory of the general database's own objects.
inline constexpr unsigned kGeneralObjects = 5386;

// The SQL dialects of the texts: 0 every server, 1 SQL Server, 2 Oracle.
inline constexpr int kEveryServer = 0;
inline constexpr int kSqlServerDialect = 1;
inline constexpr int kOracleDialect = 2;
// The dialect of a driver kind ("MERO.MSS", "MERO.ORA", without case), else 0.
int DialectOfKind(const std::string& kind);

struct CatalogueHandles {
    SQLHENV environment = SQL_NULL_HENV;
    SQLHDBC connection = SQL_NULL_HDBC;
};
// The ODBC handles the platform keeps for the catalogue of a firm under the root ("<root>\DAT\FIRM_nnn"),
// or of the general database (firm 0: the working data path); null handles when it is not connected.
CatalogueHandles GetCatalogueHandles(const std::string& root, unsigned firm);

// Reports a failed statement in a box (the server's message, and the command's start with "%" as
// "?"); true for the codes of success.
bool CheckRet(SQLRETURN code, SQLHSTMT statement, const std::string& name, const std::string& command);

// Rebuilds the objects of the firm (0: the general database) under the root, for the dialect, of the
// directory (0: all); with `log` each object is written to the rebuild log, else the indicator steps
// over the rows read and the firm's user scripts run after them. 0, or one of the answers above.
int s_UpdateSQLSrvObjectsFull(const std::string& root, int dialect, unsigned firm, unsigned directory, bool log);

}  // namespace velta::penrook
