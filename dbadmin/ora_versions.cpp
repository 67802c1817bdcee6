/*
 * Builds the create-user statement and serves the privilege list for Oracle 9 and 10. The entry
 * points GetCreateUserSql and GetGrant check their arguments in the base class and then call a
 * virtual method that each version overrides. A caller collects the privileges by counting the
 * index up from 0 until the answer is no longer S_OK. Nothing is executed here: the results are
 * texts.
 */
#include "ora_versions.h"

#include <array>
#include <span>
#include <string_view>

#include "Penrook_statements.h"
#include "enforce.h"
#include "setup_texts.h"

namespace velta::penrook {

namespace {

// The longest statement accepted, in bytes without a terminator: 999 passes, 1000 is refused.
constexpr size_t kMaxCreateUser = 999;

// The privileges both versions grant first, in index order.
constexpr std::array<std::string_view, 37> kCommonPrivileges = {
    "ANALYZE ANY",          "CREATE VIEW",           "CREATE TABLE",          "ALTER SESSION",
    "DROP ANY VIEW",        "QUERY REWRITE",         "CREATE SESSION",        "DROP ANY INDEX",
    "DROP ANY TABLE",       "ALTER ANY INDEX",       "CREATE ANY VIEW",       "CREATE SEQUENCE",
    "CREATE ANY INDEX",     "CREATE ANY TABLE",      "CREATE INDEXTYPE",      "DELETE ANY TABLE",
    "DROP ANY TRIGGER",     "INSERT ANY TABLE",      "SELECT ANY TABLE",      "UPDATE ANY TABLE",
    "ALTER ANY TRIGGER",    "COMMENT ANY TABLE",     "DROP ANY SEQUENCE",     "ALTER ANY SEQUENCE",
    "CREATE ANY TRIGGER",   "DROP ANY INDEXTYPE",    "DROP ANY PROCEDURE",    "ALTER ANY PROCEDURE",
    "CREATE ANY SEQUENCE",  "SELECT ANY SEQUENCE",   "CREATE ANY INDEXTYPE",  "CREATE ANY PROCEDURE",
    "GLOBAL QUERY REWRITE", "EXECUTE ANY INDEXTYPE", "EXECUTE ANY PROCEDURE", "EXECUTE ANY TYPE",
    "ALTER ANY TABLE"};
// These follow the 37 common ones, so they answer to indexes 37 to 44, and 45 is past the end. The
// declared array size must match the entries: a larger one would add empty names that are handed
// out with S_OK.
constexpr std::array<std::string_view, 8> kVersion9Privileges = {"CREATE ANY TYPE",
                                                                 "ALTER ANY TYPE",
                                                                 "DROP ANY TYPE",
                                                                 "LOCK ANY TABLE",
                                                                 "CREATE MATERIALIZED VIEW",
                                                                 "CREATE DATABASE LINK",
                                                                 "CREATE PUBLIC DATABASE LINK",
                                                                 "DROP PUBLIC DATABASE LINK"};
// Indexes 37 to 41, with 42 past the end. CONNECT is a role rather than a system privilege, but
// GRANT takes both.
constexpr std::array<std::string_view, 5> kVersion10Privileges = {"CONNECT", "CREATE ANY TYPE", "ALTER ANY TYPE",
                                                                  "DROP ANY TYPE", "LOCK ANY TABLE"};

// Runs one index over two lists, the common one and then the version's own. `out` is written only
// together with S_OK.
HRESULT PrivilegeOf(std::span<const std::string_view> own, int index, std::string& out) {
    // Tested before the cast: as an unsigned number -1 would be huge and would pass for the end of
    // the list.
    if (index < 0) return E_FAIL;
    auto at = static_cast<size_t>(index);
    if (at < kCommonPrivileges.size()) {
        out = kCommonPrivileges[at];
        return S_OK;
    }
    // Index 40 becomes 3 here, which is LOCK ANY TABLE for version 9 and DROP ANY TYPE for version
    // 10.
    at -= kCommonPrivileges.size();
    // As an HRESULT, 1 is not a failure, so a loop has to compare with S_OK; a test with SUCCEEDED
    // would never see the end.
    if (at >= own.size()) return 1;
    out = own[at];
    return S_OK;
}

// Names as Oracle keeps unquoted ones, in upper case; the password as given.
std::string Name(const std::string& name) { return QuotedIdentifier(UpperCased(name)); }

// Takes the finished statement and hands it over only when it fits; a longer one leaves `out` as
// it was.
HRESULT Built(std::string text, std::string& out) {
    if (text.size() > kMaxCreateUser) return E_FAIL;
    out = std::move(text);
    return S_OK;
}

}  // namespace

// The answer of a strategy without a statement of its own; `out` stays untouched.
HRESULT TVersionSpecificSetupOra::BuildCreateUserSql(const std::string&, const std::string&, const std::string&,
                                                     const std::string&, std::string&) {
    return E_FAIL;
}

// Fails for each index, so a base object has no list at all, not even the common privileges.
HRESULT TVersionSpecificSetupOra::GetPrivilege(int, std::string&) { return E_FAIL; }

// The checks run in the order of the parameters and before the virtual call, so the first empty
// argument is the one reported.
HRESULT TVersionSpecificSetupOra::GetCreateUserSql(const std::string& user, const std::string& password,
                                                   const std::string& tablespace,
                                                   const std::string& temporaryTablespace, std::string& out) {
    Enforce(!user.empty(), "Не выполнилось условие 'pUser && *pUser' в '..\\..\\..\\Dos\\C\\sysetup2', line: 112");
    Enforce(!password.empty(), "Не выполнилось условие 'pPwd && *pPwd' в '..\\..\\..\\Dos\\C\\sysetup2', line: 113");
    Enforce(!tablespace.empty(),
            "Не выполнилось условие 'pTableSpace && *pTableSpace' в '..\\..\\..\\Dos\\C\\sysetup2', line: 114");
    Enforce(!temporaryTablespace.empty(),
            "Не выполнилось условие 'pTempTableSpace && *pTempTableSpace' в '..\\..\\..\\Dos\\C\\sysetup2', line: 115");
    return BuildCreateUserSql(user, password, tablespace, temporaryTablespace, out);
}

// Only the lower bound is checked here; the upper one differs by version and is answered with 1 by
// the override.
HRESULT TVersionSpecificSetupOra::GetGrant(int index, std::string& out) {
    Enforce(index >= 0, "Не выполнилось условие 'pGrantIndex >= 0' в '..\\..\\..\\Dos\\C\\sysetup2', line: 122");
    return GetPrivilege(index, out);
}

HRESULT TVersion9SetupOra::BuildCreateUserSql(const std::string& user, const std::string& password,
                                              const std::string& tablespace, const std::string& temporaryTablespace,
                                              std::string& out) {
    // Six values, with both tablespaces given twice; their number and order have to fit the
    // template. The password is quoted but not put in upper case, since its letters must stay as
    // typed.
    return Built(FillTemplate(statements::NamedOracle("CreateUserVersion9").text,
                              {Name(user), QuotedIdentifier(password), Name(tablespace), Name(temporaryTablespace),
                               Name(tablespace), Name(temporaryTablespace)}),
                 out);
}

HRESULT TVersion9SetupOra::GetPrivilege(int index, std::string& out) {
    return PrivilegeOf(kVersion9Privileges, index, out);
}

HRESULT TVersion10SetupOra::BuildCreateUserSql(const std::string& user, const std::string& password,
                                               const std::string& tablespace, const std::string& temporaryTablespace,
                                               std::string& out) {
    // Five values here: unlike version 9, the temporary tablespace is given once.
    return Built(FillTemplate(statements::NamedOracle("CreateUserVersion10").text,
                              {Name(user), QuotedIdentifier(password), Name(tablespace), Name(temporaryTablespace),
                               Name(tablespace)}),
                 out);
}

HRESULT TVersion10SetupOra::GetPrivilege(int index, std::string& out) {
    return PrivilegeOf(kVersion10Privileges, index, out);
}

}  // namespace velta::penrook
