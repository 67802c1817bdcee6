/*
 * Carries out the setup operations on Oracle, where a database is a user's schema, so creating or
 * dropping one creates or drops that user. EnsureInnerSetup picks a helper by server version, and
 * this helper supplies the text that creates a user and the list of privileges. CreateLogin and
 * RefreshLogin therefore obtain it before they call GrantPrivileges, which grants what the user
 * does not yet hold. Names are upper-cased before they are quoted into a statement.
 */
#include "sys_setup_ora.h"

#include <cstdlib>
#include <cstring>
#include <set>

#include "Penrook_statements.h"
#include "enforce.h"
#include "paths.h"
#include "profile.h"
#include "setup_texts.h"
#include "velta/abi/ascii_case.h"
#include "velta/abi/utf8_cut.h"

namespace velta::penrook {

namespace {

constexpr SQLULEN kParameterSize = 50;
constexpr size_t kNameSize = 50;
// Limits the statement built without options: 255 bytes pass, 256 are refused.
constexpr size_t kMaxPlainCreateUser = 255;

consteval const char* Text(const char* name) { return statements::NamedOracle(name).text; }

// Oracle keeps unquoted names in upper case; a quote inside a name or password is refused.
std::string Name(const std::string& name) { return QuotedIdentifier(UpperCased(name)); }
// Null is refused too, so a text that passed can be dereferenced, as CreateLogin does with
// `*user`.
bool Quotable(const char* text) { return text != nullptr && std::strchr(text, '"') == nullptr; }

}  // namespace

// TermEnv nulls both handles, so the base destructor that follows finds nothing left to free.
TSysSetupOra::~TSysSetupOra() { TermEnv(); }

HRESULT TSysSetupOra::EnumDatabases(const NameCallback& callback) {
    if (EnsureConnected(nullptr) != S_OK) return E_FAIL;
    OdbcStmt statement;
    if (Execute(statement, Text("EnumDatabases"), {}, 0) != S_OK) return E_FAIL;
    return ListNames(statement, kNameSize, callback);
}

HRESULT TSysSetupOra::EnumTablespaces(const NameCallback& callback, int kind) {
    // An unknown kind is refused before a connection is opened for it.
    if (kind != kPermanentTablespaces && kind != kTemporaryTablespaces) return E_FAIL;
    const std::string contents = kind == kPermanentTablespaces ? "PERMANENT" : "TEMPORARY";
    if (EnsureConnected(nullptr) != S_OK) return E_FAIL;
    OdbcStmt statement;
    if (Execute(statement, Text("EnumTablespaces"), {&contents}, kParameterSize) != S_OK) return E_FAIL;
    return ListNames(statement, kNameSize, callback);
}

// The schema's password comes from the options, which are then passed on for the tablespaces.
// "SCHEMAPWD=abc;PATH=USERS" creates the user with password abc in USERS, with TEMP as the
// temporary tablespace. A null name is refused by CreateLogin.
HRESULT TSysSetupOra::CreateDatabase(const char* name, const char* options, const char*) {
    std::optional<std::string> password = GetOptionValue(options != nullptr ? options : "", "SCHEMAPWD");
    if (!password) return E_FAIL;
    return CreateLogin(nullptr, name, password->c_str(), options);
}

HRESULT TSysSetupOra::DropDatabase(const char* name) { return DropLogin(nullptr, name); }

HRESULT TSysSetupOra::IsSystemBase(const char* name, int* out) {
    if (name == nullptr || EnsureConnected(nullptr) != S_OK) return E_FAIL;
    // The name is compared as data here, and the dictionary holds unquoted names in upper case.
    const std::string owner = UpperCased(name);
    OdbcStmt statement;
    if (Execute(statement, Text("IsSystemBase"), {&owner}, kParameterSize) != S_OK) return E_FAIL;
    SQLRETURN rc = statement.Fetch();
    if (rc != SQL_NO_DATA && !CheckStmt(rc, statement.Handle())) return E_FAIL;
    if (out != nullptr) *out = rc == SQL_NO_DATA ? 0 : 1;
    return S_OK;
}

HRESULT TSysSetupOra::CreateLogin(const char* dsn, const char* user, const char* password, const char* options) {
    // The built-in accounts already exist, so they count as done without a connection.
    if (user != nullptr && (ascii::SameName(user, "sys") || ascii::SameName(user, "system"))) return S_OK;
    if (!Quotable(user) || !Quotable(password) || *user == '\0') return E_FAIL;
    // Everything that can refuse the request is checked before the server is asked anything.
    std::optional<std::string> tablespace;
    // "TEMP" is both the option's key and the tablespace used when that option is absent.
    std::string temporary = "TEMP";
    if (options != nullptr) {
        tablespace = GetOptionValue(options, "PATH");
        // Options without a PATH are refused; only null options lead to the plain statement
        // without tablespaces.
        if (!tablespace || !Quotable(tablespace->c_str())) return E_FAIL;
        temporary = GetOptionValue(options, "TEMP").value_or("TEMP");
        if (!Quotable(temporary.c_str())) return E_FAIL;
    }
    // This may itself connect, to ask for the version, so it comes before the connection to the
    // requested data source.
    if (EnsureInnerSetup() != S_OK) return E_FAIL;
    std::string text;
    if (tablespace) {
        if (m_pInnerSetup->GetCreateUserSql(user, password, *tablespace, temporary, text) != S_OK) return E_FAIL;
    } else {
        text = FillTemplate(Text("CreateUser"), {Name(user), QuotedIdentifier(password)});
        if (text.size() > kMaxPlainCreateUser) return E_FAIL;
    }
    if (EnsureConnected(Or(dsn, m_pDataSource)) != S_OK) return E_FAIL;
    {
        // CREATE USER cannot take its password as a parameter, so the password stands in the text
        // and could come back in an error. Quotes were refused above, so quoting has not changed
        // it and the mask finds it as given.
        HiddenSecret hidden(*this, password);
        if (Run(text) != S_OK) return E_FAIL;
    }
    return GrantPrivileges(user);
}

HRESULT TSysSetupOra::DropLogin(const char* dsn, const char* user) {
    if (!Quotable(user) || EnsureConnected(Or(dsn, m_pDataSource)) != S_OK) return E_FAIL;
    return Run(FillTemplate(Text("DropLogin"), {Name(user)}));
}

HRESULT TSysSetupOra::RefreshLogin(const char* dsn, const char* user, int) {
    // The helper must exist before GrantPrivileges, which fails without it.
    if (!Quotable(user) || EnsureConnected(Or(dsn, m_pDataSource)) != S_OK || EnsureInnerSetup() != S_OK) {
        return E_FAIL;
    }
    return GrantPrivileges(user);
}

// The database argument has no use here: the user's schema takes its place. This driver names its
// server entry ServerName, and each entry ends in a zero byte as the installer expects.
HRESULT TSysSetupOra::CreateDataSource(const char* dsn, const char*) {
    dsn = Or(dsn, m_pDataSource);
    if (!m_pDriver || dsn == nullptr) return E_FAIL;
    return ConfigureDataSource(dsn, std::string("DSN=") + dsn + '\0' + "ServerName=" + m_pServer.value_or("") + '\0');
}

HRESULT TSysSetupOra::GetDbmsKind(int* out) {
    if (out != nullptr) *out = 2;
    return S_OK;
}

HRESULT TSysSetupOra::ReadDSNFile(const char* path) {
    Disconnect();
    const std::string file = path != nullptr ? path : "";
    const Profile profile = Profile::Read(ResolvePath(file));
    // Keeps at most 259 bytes; a missing or empty entry gives nullopt.
    auto read = [&profile](const char* section, const char* key) -> std::optional<std::string> {
        std::string value = profile.Value(section, key, "");
        value.resize(Utf8FitBytes(value, 259));
        return value.empty() ? std::nullopt : std::optional<std::string>(value);
    };
    if (!ascii::SameName(read("DRIVER", "Driver").value_or(""), "MERO.ORA")) return E_FAIL;
    m_pDataSource = read("DRIVER", "DataSource");
    std::string driver;
    // Unlike for SQL Server, the driver is not taken from the ODBC section but asked of
    // GetOracleOdbcDriver.
    if (!GetOracleOdbcDriver(file, driver)) return E_FAIL;
    m_pDriver = KeptText(driver.c_str());
    m_pServer = read("ODBC", "ServerName");
    m_pDatabase = read("DRIVER", "ServerDSN");
    // The driver is tested by its text, because KeptText turns "" into a present value that a test
    // of m_pDriver would let through.
    if (!m_pDataSource || driver.empty() || !m_pServer || !m_pDatabase) return E_INVALIDARG;
    return CreateDataSource(nullptr, nullptr);
}

// The data source argument is ignored: the question goes to the open connection, or to VELTASETUP
// when there is none.
HRESULT TSysSetupOra::IsUserPresent(const char*, const char* user, int* out) {
    if (user == nullptr || EnsureConnected(nullptr) != S_OK) return E_FAIL;
    const std::string name = UpperCased(user);
    OdbcStmt statement;
    if (Execute(statement, Text("IsUserPresent"), {&name}, kParameterSize) != S_OK) return E_FAIL;
    return ReadCount(statement, out);
}

// No server folders are offered for this kind: the outputs are emptied and the call succeeds
// without connecting.
HRESULT TSysSetupOra::GetBaseFilePath(std::string* data, std::string* log) {
    if (data != nullptr) data->clear();
    if (log != nullptr) log->clear();
    return S_OK;
}

HRESULT TSysSetupOra::GetServerVersion(std::array<int, 5>& version) {
    if (EnsureConnected(Or(nullptr, m_pDataSource)) != S_OK) return E_FAIL;
    OdbcStmt statement;
    if (Execute(statement, Text("ServerVersion"), {}, 0) != S_OK) return E_FAIL;
    SQLRETURN rc = statement.Fetch();
    if (rc == SQL_NO_DATA || !CheckStmt(rc, statement.Handle())) return E_FAIL;
    std::string banner;
    bool isNull = false;
    if (!CheckStmt(statement.ReadText(1, kNameSize, banner, isNull), statement.Handle())) return E_FAIL;
    // A NULL or empty banner is no version at all.
    if (banner.empty()) return E_FAIL;
    static constexpr const char* kMissingDot[] = {
        "Не была выполнена операция 'strchr( pVerPos, '.' )' в '..\\..\\..\\Dos\\C\\sysetup2', line: 1425",
        "Не была выполнена операция 'strchr( pVerPos, '.' )' в '..\\..\\..\\Dos\\C\\sysetup2', line: 1427",
        "Не была выполнена операция 'strchr( pVerPos, '.' )' в '..\\..\\..\\Dos\\C\\sysetup2', line: 1429",
        "Не была выполнена операция 'strchr( pVerPos, '.' )' в '..\\..\\..\\Dos\\C\\sysetup2', line: 1431"};
    const char* position = banner.c_str();
    // atoi stops at the first character that is no digit, so "10.2.0.1.0" is read piece by piece
    // as 10, 2, 0, 1, 0. The banner must therefore begin with the number.
    version[0] = std::atoi(position);
    for (size_t component = 1; component < version.size(); ++component) {
        // After a missing "." the remaining components are 0.
        const char* dot = position != nullptr ? std::strchr(position, '.') : nullptr;
        if (!Enforce(dot != nullptr, kMissingDot[component - 1])) {
            // The null position makes the check fail for each later component as well, without
            // searching the text again.
            position = nullptr;
            version[component] = 0;
            continue;
        }
        position = dot + 1;
        version[component] = std::atoi(position);
    }
    return S_OK;
}

// The version is asked once and the chosen helper is kept for the object's life; a failed query
// leaves none, so the next call tries again.
HRESULT TSysSetupOra::EnsureInnerSetup() {
    if (m_pInnerSetup) return S_OK;
    std::array<int, 5> version{};
    if (GetServerVersion(version) != S_OK) return E_FAIL;
    // Only the first component decides: 9 and below take the version 9 helper, 10 and above the
    // other.
    if (version[0] > 9) {
        m_pInnerSetup = std::make_unique<TVersion10SetupOra>();
    } else {
        m_pInnerSetup = std::make_unique<TVersion9SetupOra>();
    }
    Enforce(m_pInnerSetup != nullptr,
            "Не выполнилось условие 'm_pInnerSetup != 0' в '..\\..\\..\\Dos\\C\\sysetup2', line: 647");
    return S_OK;
}

HRESULT TSysSetupOra::GrantPrivileges(const std::string& user) {
    if (EnsureConnected(Or(nullptr, m_pDataSource)) != S_OK || !m_pInnerSetup) return E_FAIL;
    // Holds positions in the helper's privilege list, not names, so the grant loop below can skip
    // by index.
    std::set<int> held;
    {
        OdbcStmt statement;
        // The same user is bound twice because the statement has two parameters. The block ends
        // the statement before the grants run.
        if (Execute(statement, Text("HeldPrivileges"), {&user, &user}, kParameterSize) != S_OK) return E_FAIL;
        HRESULT listed = ListNames(statement, kNameSize, [&](const char* privilege) {
            std::string entry;
            // The list has no count: GetGrant is asked for rising indexes until it stops answering
            // S_OK. Names must match exactly, case included.
            for (int index = 0; m_pInnerSetup->GetGrant(index, entry) == S_OK; ++index) {
                if (entry == privilege) held.insert(index);
            }
        });
        if (listed != S_OK) return E_FAIL;
    }
    bool granted = false;
    std::string privilege;
    for (int index = 0; m_pInnerSetup->GetGrant(index, privilege) == S_OK; ++index) {
        if (held.count(index) != 0) continue;
        // The first refusal ends the loop but earlier grants stay; a later call finds them held
        // and continues with the rest.
        if (Run(FillTemplate(Text("GrantPrivilege"), {privilege, Name(user)})) != S_OK) return E_FAIL;
        granted = true;
    }
    if (granted) {
        // The settings are touched only when something was newly granted. Their results are
        // ignored, so a refusal does not fail the login, though its text becomes the last error.
        for (const char* text : {Text("QueryRewriteIntegritySpfile"), Text("QueryRewriteIntegrity"),
                                 Text("QueryRewriteEnabledSpfile"), Text("QueryRewriteEnabled")}) {
            Run(text);
        }
    }
    return S_OK;
}

}  // namespace velta::penrook
