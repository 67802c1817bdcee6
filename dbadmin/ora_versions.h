// What differs between Oracle's major versions for the setup object: the create-user statement and
// the system privileges every login receives.
#pragma once

#include <string>

#include "velta/abi/com.h"

namespace velta::penrook {

class TVersionSpecificSetupOra {
public:
    TVersionSpecificSetupOra() = default;
    TVersionSpecificSetupOra(const TVersionSpecificSetupOra&) = delete;
    TVersionSpecificSetupOra& operator=(const TVersionSpecificSetupOra&) = delete;
    virtual ~TVersionSpecificSetupOra() = default;
    // The statement with the names quoted in upper case; 0, or E_FAIL from a strategy that has none.
    virtual HRESULT BuildCreateUserSql(const std::string& user, const std::string& password,
                                       const std::string& tablespace, const std::string& temporaryTablespace,
                                       std::string& out);
    // 0 with the privilege of `index`, 1 past the end of the list.
    virtual HRESULT GetPrivilege(int index, std::string& out);

    // The checked entry points: each empty argument and a negative index is reported.
    HRESULT GetCreateUserSql(const std::string& user, const std::string& password, const std::string& tablespace,
                             const std::string& temporaryTablespace, std::string& out);
    HRESULT GetGrant(int index, std::string& out);
};

class TVersion9SetupOra final : public TVersionSpecificSetupOra {
public:
    HRESULT BuildCreateUserSql(const std::string& user, const std::string& password, const std::string& tablespace,
                               const std::string& temporaryTablespace, std::string& out) override;
    HRESULT GetPrivilege(int index, std::string& out) override;
};

class TVersion10SetupOra final : public TVersionSpecificSetupOra {
public:
    HRESULT BuildCreateUserSql(const std::string& user, const std::string& password, const std::string& tablespace,
                               const std::string& temporaryTablespace, std::string& out) override;
    HRESULT GetPrivilege(int index, std::string& out) override;
};

}  // namespace velta::penrook
