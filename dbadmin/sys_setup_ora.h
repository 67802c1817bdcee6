// The setup object of Oracle (kind "MERO.ORA"): a database is a schema user, and every login gets
// the system privileges of the server's version strategy, chosen at first need.
#pragma once

#include <array>
#include <memory>

#include "ora_versions.h"
#include "sys_setup.h"

namespace velta::penrook {

class TSysSetupOra final : public TSysSetup {
public:
    TSysSetupOra() : TSysSetup(ServerKind::kOracle) {}
    ~TSysSetupOra() override;
    TSysSetupOra(const TSysSetupOra&) = delete;
    TSysSetupOra& operator=(const TSysSetupOra&) = delete;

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

    // Major version and four further components of the server's core banner.
    HRESULT GetServerVersion(std::array<int, 5>& version);
    HRESULT EnsureInnerSetup();
    HRESULT GrantPrivileges(const std::string& user);
    // The strategy chosen, null until first needed.
    const TVersionSpecificSetupOra* InnerSetup() const { return m_pInnerSetup.get(); }

private:
    std::unique_ptr<TVersionSpecificSetupOra> m_pInnerSetup;
};

}  // namespace velta::penrook
