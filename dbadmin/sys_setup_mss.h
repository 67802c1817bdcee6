// The setup object of Microsoft SQL Server (kind "MERO.MSS").
#pragma once

#include "sys_setup.h"

namespace velta::penrook {

// Adds no state: the connection, login and last error live in TSysSetup, so InitEnv and the
// setters come before operations that connect. The private helpers expect an open connection and
// leave opening it to the public operations.
class TSysSetupMss : public TSysSetup {
public:
    TSysSetupMss() : TSysSetup(ServerKind::kSqlServer) {}

    HRESULT EnumDatabases(const NameCallback& callback) override;
    HRESULT EnumTablespaces(const NameCallback& callback, int kind) override;
    HRESULT CreateDatabase(const char* name, const char* options, const char* language) override;
    HRESULT DropDatabase(const char* name) override;
    HRESULT IsSystemBase(const char* name, int* out) override;
    HRESULT CreateLogin(const char* dsn, const char* user, const char* password, const char* options) override;
    HRESULT DropLogin(const char* dsn, const char* user) override;
    HRESULT RefreshLogin(const char* dsn, const char* user, int flag) override;
    HRESULT CreateDataSource(const char* dsn, const char* database) override;
    HRESULT GetDbmsKind(int* out) override;
    HRESULT ReadDSNFile(const char* path) override;
    HRESULT IsUserPresent(const char* dsn, const char* user, int* out) override;
    HRESULT GetBaseFilePath(std::string* data, std::string* log) override;

private:
    // Runs a call with its text parameters bound.
    HRESULT Call(const std::string& text, std::initializer_list<const std::string*> params);
    // The value without surrounding blanks; on failure `out` keeps what it held.
    HRESULT ReadServerRegistry(const char* key, const char* value, std::string& out);
    // The folder of the database file with this id, without the last separator.
    HRESULT GetSysFileFolder(int id, std::string& out);
    // With `accessRequired` a failed access grant ends the call before the role is given.
    HRESULT GrantDatabaseOwner(const std::string& user, bool accessRequired);
};

}  // namespace velta::penrook
