/*
 * Carries out the setup operations on SQL Server over the connection the base class keeps. Names
 * that stand as identifiers are quoted into stored templates, while logins and users travel as
 * bound parameters. CreateLogin and RefreshLogin meet in GrantDatabaseOwner, which gives a user
 * access and the owner role in the connected database. ReadDSNFile replaces the driver, server,
 * data source and database that CreateDataSource and later connections fall back on.
 */
#include "sys_setup_mss.h"

#include <sqlext.h>

#include <array>
#include <string_view>

#include "Penrook_statements.h"
#include "odbc_stmt.h"
#include "paths.h"
#include "profile.h"
#include "setup_texts.h"
#include "velta/abi/ascii_case.h"
#include "velta/abi/utf8_cut.h"

namespace velta::penrook {

namespace {

// CreateDatabase refuses a longer text: 2047 bytes pass, 2048 do not.
constexpr size_t kMaxStatement = 2047;
// Serves both as the declared size of bound names and as a read size, where one byte goes to the
// terminator and 127 remain for the name.
constexpr SQLULEN kNameSize = 128;
// Both paths are relative to HKEY_LOCAL_MACHINE, which ReadServerRegistry puts before them.
constexpr const char* kServerKey = "Software\\Microsoft\\MSSQLServer\\MSSQLServer";
constexpr const char* kSetupKey = "Software\\Microsoft\\MSSQLServer\\MSSQLServer\\Setup";

// Evaluated while compiling, so the statement name must be a constant and no lookup is left for
// run time.
consteval const char* Text(const char* name) { return statements::Named(name).text; }

// The whole name is compared without case: "MASTER" is left out of the list, "master2" stays in
// it.
bool IsServerDatabase(std::string_view name) {
    static constexpr std::array<std::string_view, 6> kServerDatabases = {
        "ReportServer", "ReportServerTempDB", "master", "msdb", "model", "tempdb"};
    for (std::string_view server : kServerDatabases) {
        if (ascii::SameName(name, server)) return true;
    }
    return false;
}

// Either slash separates: "C:\Data\master.mdf" gives "C:\Data", and a bare "master.mdf" gives the
// empty text.
std::string FolderOf(const std::string& file) {
    size_t separator = file.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : file.substr(0, separator);
}

std::string Trimmed(std::string text) {
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    // A text of blanks only ends here, because the length computed below needs a first non-blank
    // position.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

// For procedures of which only success matters: any rows are dropped with the local statement.
HRESULT TSysSetupMss::Call(const std::string& text, std::initializer_list<const std::string*> params) {
    OdbcStmt statement;
    return Execute(statement, text, params, kNameSize);
}

HRESULT TSysSetupMss::EnumDatabases(const NameCallback& callback) {
    if (EnsureConnected(nullptr) != S_OK) return E_FAIL;
    OdbcStmt statement;
    if (Execute(statement, Text("EnumDatabases"), {}, 0) != S_OK) return E_FAIL;
    return ListNames(statement, kNameSize, [&callback](const char* name) {
        if (!IsServerDatabase(name)) callback(name);
    });
}

HRESULT TSysSetupMss::EnumTablespaces(const NameCallback&, int) { return E_NOTIMPL; }

HRESULT TSysSetupMss::CreateDatabase(const char* name, const char* options, const char* language) {
    if (name == nullptr || options == nullptr) return E_FAIL;
    // The values keep their case, so the file paths reach the server as written; the sizes must be
    // numbers.
    std::array<std::string, 6> values;
    // The order matters twice: the first two are paths and the rest sizes, and the indexes below
    // pick the values for the template.
    constexpr std::array<const char*, 6> kKeys = {"DATAFILE",     "LOGFILE",     "DATAINITSIZE",
                                                  "DATAGROWSIZE", "LOGINITSIZE", "LOGGROWSIZE"};
    for (size_t index = 0; index < kKeys.size(); ++index) {
        std::optional<std::string> value = GetOptionValue(options, kKeys[index]);
        // The sizes go into the statement without quotes, so only digits may pass: "10" is
        // accepted, "10MB" ends the call.
        if (value && index >= 2) value = DecimalNumber(*value);
        if (!value) return E_FAIL;
        values[index] = *value;
    }
    // "RU" in either case selects the Cyrillic collation; another language, or null, gets the
    // Ukrainian one.
    const char* collation = language != nullptr && ascii::SameName(language, "RU") ? "Cyrillic_General_CI_AS"
                                                                                   : "SQL_Ukrainian_CP1251_CI_AS";
    // The values must follow the order of the template's "%s". For the name Shop the logical files
    // become N'Shopdt' and N'Shoplog'.
    std::string text =
        FillTemplate(Text("CreateDatabase"),
                     {QuotedIdentifier(name), NationalLiteral(std::string(name) + "dt"), NationalLiteral(values[0]),
                      values[2], values[3], NationalLiteral(std::string(name) + "log"), NationalLiteral(values[1]),
                      values[4], values[5], collation});
    // The length is checked before connecting, so a text that is too long never reaches the
    // server.
    if (text.size() > kMaxStatement) return E_FAIL;
    if (EnsureConnected(nullptr) != S_OK) return E_FAIL;
    return Run(text);
}

HRESULT TSysSetupMss::DropDatabase(const char* name) {
    if (name == nullptr || EnsureConnected(nullptr) != S_OK) return E_FAIL;
    return Run(FillTemplate(Text("DropDatabase"), {QuotedIdentifier(name)}));
}

HRESULT TSysSetupMss::IsSystemBase(const char* name, int* out) {
    if (name == nullptr || EnsureConnected(nullptr) != S_OK) return E_FAIL;
    OdbcStmt statement;
    // An identifier cannot be a bound parameter, so the name is quoted into the text instead.
    if (Execute(statement, FillTemplate(Text("IsSystemBase"), {QuotedIdentifier(name)}), {}, 0) != S_OK) return E_FAIL;
    SQLRETURN rc = statement.Fetch();
    if (rc != SQL_NO_DATA && !CheckStmt(rc, statement.Handle())) return E_FAIL;
    // The row's content does not matter: its presence alone means 1. A failed fetch has already
    // returned, leaving `out` as it was.
    if (out != nullptr) *out = rc == SQL_NO_DATA ? 0 : 1;
    return S_OK;
}

HRESULT TSysSetupMss::CreateLogin(const char* dsn, const char* user, const char* password, const char*) {
    constexpr int kLoginExists = 15025;
    dsn = Or(dsn, m_pDataSource);
    if (user == nullptr) return E_FAIL;
    // The built-in administrator needs no login or grants, so this succeeds before any connection
    // is made.
    if (ascii::SameName(user, "sa")) return S_OK;
    if (EnsureConnected(dsn) != S_OK) return E_FAIL;
    const std::string login = user;
    const std::string secret = password != nullptr ? password : "";
    {
        HiddenSecret hidden(*this, secret);
        // A login that already exists is accepted and goes on to the grants; its password is not
        // changed here. Other failures end the call. The secret is hidden only in this block, as
        // the later statements do not contain it.
        if (Call(Text("AddLogin"), {&login, &secret}) != S_OK && m_nLastError != kLoginExists) return E_FAIL;
    }
    // This must come before the switch to master, since the owner role is meant for the database
    // of the data source.
    if (GrantDatabaseOwner(login, true) != S_OK) return E_FAIL;
    // "USE MASTER" leaves the connection in master: it is closed after the grants, whatever they
    // answer, so that no later operation works in master.
    HRESULT result = Run(Text("UseMaster"));
    if (result == S_OK) result = Run(FillTemplate(Text("GrantTraceNotification"), {QuotedIdentifier(login)}));
    if (result == S_OK) result = Run(FillTemplate(Text("GrantAlterTrace"), {QuotedIdentifier(login)}));
    Disconnect();
    return result;
}

HRESULT TSysSetupMss::DropLogin(const char* dsn, const char* user) {
    dsn = Or(dsn, m_pDataSource);
    if (user == nullptr || EnsureConnected(dsn) != S_OK) return E_FAIL;
    const std::string login = user;
    return Call(Text("DropLogin"), {&login});
}

// A new login needs the access grant to succeed. A refreshed one may already have access, so there
// a refusal is passed over and the role grant alone decides the result.
HRESULT TSysSetupMss::GrantDatabaseOwner(const std::string& user, bool accessRequired) {
    HRESULT access = Call(Text("GrantDbAccess"), {&user});
    if (accessRequired && access != S_OK) return E_FAIL;
    return Call(Text("AddOwnerRole"), {&user});
}

// Grants the owner role again only when it is missing. sp_helplogins answers with two result sets:
// the first must hold exactly one row for the login, the second lists its databases and roles and
// is searched for db_owner in the current database.
HRESULT TSysSetupMss::RefreshLogin(const char* dsn, const char* user, int) {
    if (user == nullptr || EnsureConnected(dsn) != S_OK) return E_FAIL;
    const std::string login = user;
    OdbcStmt statement;
    if (Execute(statement, Text("HelpLogins"), {&login}, kNameSize) != S_OK) return E_FAIL;
    SQLRETURN rc = statement.Fetch();
    if (rc == SQL_NO_DATA) {
        m_pLastError = FillTemplate("Пользователь %s не существует!", {login});
        return E_FAIL;
    }
    if (!CheckStmt(rc, statement.Handle())) return E_FAIL;
    // This second fetch proves that the first set held one row; an extra row makes the answer
    // unusable and is reported as such.
    rc = statement.Fetch();
    if (rc != SQL_NO_DATA) {
        m_pLastError = FillTemplate(
            "Не правильно отработала хранимая процедура sp_helplogins '%s'!\nЗапись в первом наборе должна быть "
            "только одна.",
            {login});
        return E_FAIL;
    }
    if (!SQL_SUCCEEDED(SQLMoreResults(statement.Handle()))) {
        m_pLastError = FillTemplate(
            "Не правильно отработала хранимая процедура sp_helplogins '%s'!\nОтсутствует второй набор результатов.",
            {login});
        return E_FAIL;
    }
    char current[255] = {};
    SQLINTEGER length = 0;
    bool owner = false;
    // Ownership of another database must not count, so the connection's current catalog is needed.
    // If it cannot be read, `owner` stays false and the grants are made again.
    if (SQL_SUCCEEDED(SQLGetConnectAttr(m_hDbc, SQL_ATTR_CURRENT_CATALOG, current, sizeof current, &length))) {
        for (rc = statement.Fetch(); SQL_SUCCEEDED(rc) && !owner; rc = statement.Fetch()) {
            std::string database;
            std::string role;
            bool isNull = false;
            statement.ReadText(2, 255, database, isNull);
            statement.ReadText(3, 255, role, isNull);
            // With the connection in Shop, the row Shop/db_owner ends the search, while
            // Stock/db_owner or Shop/db_datareader does not.
            owner = ascii::SameName(role, "db_owner") && ascii::SameName(database, current);
        }
    }
    // An unfinished result set can keep a SQL Server connection busy and make the next statement
    // fail, so it is released before the grants.
    statement.Free();
    if (owner) return S_OK;
    return GrantDatabaseOwner(login, false) == S_OK ? S_OK : E_FAIL;
}

HRESULT TSysSetupMss::CreateDataSource(const char* dsn, const char* database) {
    dsn = Or(dsn, m_pDataSource);
    database = Or(database, m_pDatabase);
    if (!m_pDriver || dsn == nullptr) return E_FAIL;
    // The installer expects entries that each end in a zero byte and a further zero byte after the
    // last. The string's own terminator supplies that final one, so the '\0' after each entry must
    // stay.
    std::string attributes = std::string("DSN=") + dsn + '\0' + "Server=" + m_pServer.value_or("") + '\0';
    if (database != nullptr) attributes += std::string("Database=") + database + '\0';
    return ConfigureDataSource(dsn, attributes);
}

HRESULT TSysSetupMss::GetDbmsKind(int* out) {
    if (out != nullptr) *out = 3;
    return S_OK;
}

HRESULT TSysSetupMss::ReadDSNFile(const char* path) {
    // The open connection belongs to the settings that this file is about to replace.
    Disconnect();
    const Profile file = Profile::Read(ResolvePath(path != nullptr ? path : ""));
    // `size` counts a terminator, so 260 keeps at most 259 bytes. A missing entry and an empty one
    // both give nullopt.
    auto read = [&file](const char* section, const char* key, size_t size) -> std::optional<std::string> {
        std::string value = file.Value(section, key, "");
        value.resize(Utf8FitBytes(value, size - 1));
        return value.empty() ? std::nullopt : std::optional<std::string>(value);
    };
    // The kind is tested before a field is assigned, so a file of another kind leaves the stored
    // settings alone, though the connection is already closed.
    if (!ascii::SameName(read("DRIVER", "Driver", 260).value_or(""), "MERO.MSS")) return E_FAIL;
    m_pDataSource = read("DRIVER", "DataSource", 260);
    m_pDriver = read("ODBC", "Driver", 260);
    m_pServer = read("ODBC", "Server", 260);
    // The kept database comes from ServerDSN; the Database entry read next goes only into the data
    // source made at the end.
    m_pDatabase = read("DRIVER", "ServerDSN", 260);
    std::optional<std::string> database = read("ODBC", "Database", 128);
    // E_INVALIDARG marks a file of the right kind with an entry missing. The fields have already
    // been replaced by then.
    if (!m_pDataSource || !m_pDriver || !m_pServer || !m_pDatabase || !database) return E_INVALIDARG;
    return CreateDataSource(nullptr, database->c_str());
}

HRESULT TSysSetupMss::IsUserPresent(const char* dsn, const char* user, int* out) {
    if (user == nullptr || EnsureConnected(dsn) != S_OK) return E_FAIL;
    const std::string name = user;
    OdbcStmt statement;
    if (Execute(statement, Text("IsUserPresent"), {&name}, kNameSize) != S_OK) return E_FAIL;
    return ReadCount(statement, out);
}

// `key` and `value` enter the text without quoting, so callers must pass constants, as
// GetBaseFilePath does.
HRESULT TSysSetupMss::ReadServerRegistry(const char* key, const char* value, std::string& out) {
    OdbcStmt statement;
    if (!CheckDbc(statement.Alloc(m_hDbc))) return E_FAIL;
    char buffer[261] = {};
    SQLLEN length = 0;
    // The parameter is an output: the server writes the value into `buffer`, so it is bound before
    // the statement runs. The 261 bytes are 260 characters and a terminator.
    if (!CheckStmt(SQLBindParameter(statement.Handle(), 1, SQL_PARAM_OUTPUT, SQL_C_CHAR, SQL_CHAR, 260, 0, buffer,
                                    sizeof buffer, &length),
                   statement.Handle()) ||
        !CheckStmt(statement.ExecDirect(FillTemplate(Text("ReadServerRegistry"), {"HKEY_LOCAL_MACHINE", key, value})),
                   statement.Handle())) {
        return E_FAIL;
    }
    // ODBC reports NULL as a negative length, so this refuses both a NULL value and an empty one.
    if (length < 1) return E_FAIL;
    out = Trimmed(buffer);
    return S_OK;
}

HRESULT TSysSetupMss::GetSysFileFolder(int id, std::string& out) {
    OdbcStmt statement;
    // Here a missing row is a failure: SQL_NO_DATA does not pass CheckStmt.
    if (Execute(statement, FillTemplate(Text("SysFileFolder"), {std::to_string(id)}), {}, 0) != S_OK ||
        !CheckStmt(statement.Fetch(), statement.Handle())) {
        return E_FAIL;
    }
    std::string file;
    bool isNull = false;
    if (!CheckStmt(statement.ReadText(1, 261, file, isNull), statement.Handle()) || file.empty()) return E_FAIL;
    out = FolderOf(file);
    return S_OK;
}

HRESULT TSysSetupMss::GetBaseFilePath(std::string* data, std::string* log) {
    // Both outputs are emptied first, so a caller never finds its old text in them after a
    // failure.
    if (data != nullptr) data->clear();
    if (log != nullptr) log->clear();
    if (data == nullptr && log == nullptr) return S_OK;
    if (EnsureConnected(nullptr) != S_OK) return E_FAIL;
    HRESULT result = S_OK;
    if (data != nullptr) result = ReadServerRegistry(kServerKey, "DefaultData", *data);
    if (log != nullptr && result == S_OK) result = ReadServerRegistry(kServerKey, "DefaultLog", *log);
    if (result == S_OK) return S_OK;
    std::string root;
    // Both folders are set from the root, even if DefaultData was read before DefaultLog failed,
    // so the pair comes from one source. A root of "D:\SQL" gives "D:\SQL\Data" and "D:\SQL\Log".
    if (ReadServerRegistry(kSetupKey, "SQLDataRoot", root) == S_OK) {
        if (data != nullptr) *data = root + "\\Data";
        if (log != nullptr) *log = root + "\\Log";
        return S_OK;
    }
    if (data != nullptr) result = GetSysFileFolder(1, *data);
    if (log != nullptr && result == S_OK) result = GetSysFileFolder(2, *log);
    return result;
}

}  // namespace velta::penrook
