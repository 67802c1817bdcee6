/*
 * Keeps one ODBC environment and at most one connection for a setup object, and turns failed calls
 * into a stored text and code. InitEnv has to run first, because EnsureConnected fails without an
 * environment. An operation then asks EnsureConnected for the connection and sends its text
 * through Run or Execute, whose rows ListNames and ReadCount fetch. The setters and TermEnv close
 * the connection, so the next operation connects with the new values. Failed statement and
 * connection calls go through CheckOdbc, which records the diagnostics and masks the password in
 * use.
 */
#include "sys_setup.h"

#include <dlfcn.h>
#include <odbcinst.h>
#include <sqlext.h>

#include <cstdio>

#include "installer.h"
#include "velta/abi/ascii_case.h"

namespace velta::penrook {

namespace {

constexpr const char* kSetupDataSource = "VELTASETUP";

// ODBC declares its input texts as non-const; the cast only fits the type, and the pointer is good
// only while the string lives unchanged.
SQLCHAR* Text(const std::string& text) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())); }

}  // namespace

// Null gives nullopt, but "" gives a present, empty value. ConfigureDataSource tests the driver
// only for presence, so the two are not interchangeable.
std::optional<std::string> KeptText(const char* text) {
    return text == nullptr ? std::nullopt : std::optional<std::string>(text);
}

TSysSetup::TSysSetup(ServerKind kind) : kind_(kind) {}

// The connection goes first: ODBC refuses to free an environment that still has connection
// handles.
TSysSetup::~TSysSetup() {
    Disconnect();
    if (m_hEnv != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, m_hEnv);
}

HRESULT TSysSetup::InitEnv() {
    if (m_hEnv != SQL_NULL_HENV) return S_OK;
    // The driver manager keeps caches for the process's life: it stays loaded when the program
    // unloads this library.
    static void* const pinned = dlopen("libodbc.so.2", RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    // RTLD_NOLOAD only finds a library already in the process, so a null result means nothing was
    // pinned and is no error. The static makes this happen once per process.
    static_cast<void>(pinned);
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_hEnv))) {
        m_hEnv = SQL_NULL_HENV;
        return E_FAIL;
    }
    // The version must be declared before a connection handle can be allocated from this
    // environment. ODBC 2 behaviour also selects the older SQLSTATE codes, which end up in the
    // recorded error texts.
    SQLSetEnvAttr(m_hEnv, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC2), 0);
    return S_OK;
}

HRESULT TSysSetup::TermEnv() {
    Disconnect();
    if (m_hEnv != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, m_hEnv);
    // The null handle keeps a second call or the destructor from freeing it again, and lets
    // InitEnv allocate a new one.
    m_hEnv = SQL_NULL_HENV;
    return S_OK;
}

// The open connection leads to the former server, and EnsureConnected(nullptr) would go on reusing
// it if it were not closed here.
HRESULT TSysSetup::SetServer(const char* server) {
    Disconnect();
    m_pServer = KeptText(server);
    return S_OK;
}

HRESULT TSysSetup::SetDriver(const char* driver) {
    Disconnect();
    m_pDriver = KeptText(driver);
    return S_OK;
}

HRESULT TSysSetup::SetLogin(const char* user, const char* password) {
    Disconnect();
    // Null becomes the empty text, since SQLConnect is given both strings on every connect.
    m_pUser = user != nullptr ? user : "";
    m_pPassword = password != nullptr ? password : "";
    return S_OK;
}

// Closing first forces a real login even when `dsn` is already open. A null `dsn` falls back to
// the data source kept by ReadDSNFile, and without one to VELTASETUP.
HRESULT TSysSetup::Connect(const char* dsn) {
    Disconnect();
    return EnsureConnected(Or(dsn, m_pDataSource));
}

int TSysSetup::LastErrorCode() { return m_nLastError; }

// The pointer leads into m_pLastError and holds only until that text is next changed.
const char* TSysSetup::LastErrorText() { return m_pLastError.c_str(); }

HRESULT TSysSetup::GetIsBaseSecurity(void*, int* out) {
    if (out != nullptr) *out = 1;
    return S_OK;
}

HRESULT TSysSetup::CreateDSNFile(const char* folder, uint8_t firm, const char* database, std::string* path,
                                 std::string* dataSource) {
    DsnFileTarget target{kind_, m_pDriver.value_or(""), m_pServer.value_or("")};
    return CreateDsnFile(target, folder != nullptr ? folder : "", firm, database != nullptr ? database : "", path,
                         dataSource);
}

HRESULT TSysSetup::GetDSNName(const char* path, uint8_t firm, std::string& name) {
    return GetDsnName(path != nullptr ? path : "", firm, name);
}

void TSysSetup::RecordError(std::string text, int code) {
    m_pLastError = std::move(text);
    m_nLastError = code;
}

HRESULT TSysSetup::EnsureConnected(const char* dsn) {
    // Null accepts whatever connection is open; a given name must match it without case. With
    // "Sales" open, "SALES" keeps it and "Stock" replaces it.
    if (m_hDbc != SQL_NULL_HDBC &&
        ((dsn == nullptr && !m_szConnectedDsn.empty()) || (dsn != nullptr && ascii::SameName(dsn, m_szConnectedDsn)))) {
        return S_OK;
    }
    Disconnect();
    if (dsn != nullptr) {
        m_szConnectedDsn = dsn;
    } else {
        m_szConnectedDsn = kSetupDataSource;
        // VELTASETUP is written again before each new connection, so it carries the current driver
        // and server. Neither kind's CreateDataSource connects, so this call cannot recurse into
        // EnsureConnected.
        if (HRESULT made = CreateDataSource(kSetupDataSource, nullptr); made != S_OK) return made;
    }
    if (m_hEnv == SQL_NULL_HENV || !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, m_hEnv, &m_hDbc))) {
        m_hDbc = SQL_NULL_HDBC;
        return E_FAIL;
    }
    SQLRETURN rc =
        SQLConnect(m_hDbc, Text(m_szConnectedDsn), SQL_NTS, Text(m_pUser), SQL_NTS, Text(m_pPassword), SQL_NTS);
    // The diagnostics belong to the connection handle and vanish with it, so they are recorded
    // before it is freed.
    if (CheckDbc(rc)) return S_OK;
    SQLFreeHandle(SQL_HANDLE_DBC, m_hDbc);
    m_hDbc = SQL_NULL_HDBC;
    return E_FAIL;
}

void TSysSetup::Disconnect() {
    if (m_hDbc != SQL_NULL_HDBC) {
        SQLDisconnect(m_hDbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_hDbc);
    }
    m_hDbc = SQL_NULL_HDBC;
    m_szConnectedDsn.clear();
}

// SQL_SUCCESS_WITH_INFO passes as success, but SQL_NO_DATA does not: callers for whom an empty
// result is normal test for it before calling this.
bool TSysSetup::CheckOdbc(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle) {
    if (SQL_SUCCEEDED(rc)) return true;
    RecordDiagnostics(rc, handleType, handle);
    // Masking follows the recording because a server message may quote the statement, password
    // included.
    m_pLastError = Hidden(std::move(m_pLastError));
    return false;
}

void TSysSetup::RecordDiagnostics(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle) {
    // SQL Server's form: record 1 in a 1024-character text, its code appended when it fits.
    // Oracle's: every record, each with its code before its message.
    const bool oracle = kind_ == ServerKind::kOracle;
    DiagnosticRecord first;
    // When no record can be read, as with a null handle, the text is made from the return code
    // alone and the code is -1.
    if (handle == SQL_NULL_HANDLE || !ReadDiagnostic(handleType, handle, 1, oracle ? 512 : 1024, first)) {
        RecordError(UnknownError(rc), -1);
        return;
    }
    m_nLastError = static_cast<int>(first.native);
    char code[96];
    if (!oracle) {
        m_pLastError = first.message;
        std::snprintf(code, sizeof code, "\nКод ошибки %d, SQLState %s", static_cast<int>(first.native),
                      first.state.c_str());
        // The 50 bytes are room for the appended line: a message of 973 bytes still gets it
        // (1023), one of 974 does not.
        if (first.message.size() + 50 < 1024) m_pLastError += code;
        return;
    }
    m_pLastError.clear();
    DiagnosticRecord record = first;
    // Record 1 is already in `record`, so reading starts with number 2 and ends at the first
    // record that is not there.
    for (SQLSMALLINT number = 1;; ++number) {
        if (number > 1 && !ReadDiagnostic(handleType, handle, number, 512, record)) break;
        if (number > 1) m_pLastError += "\n**************\n";
        std::snprintf(code, sizeof code, "\nКод ошибки %d, SQLState %s\n ", static_cast<int>(record.native),
                      record.state.c_str());
        m_pLastError += code + record.message;
    }
}

std::string TSysSetup::Hidden(std::string text) const {
    // An empty secret would match at every position.
    if (secret_.empty()) return text;
    // The search resumes after the three asterisks; otherwise a password of "*" would be found in
    // its own replacement forever.
    for (size_t at = text.find(secret_); at != std::string::npos; at = text.find(secret_, at + 3)) {
        text.replace(at, secret_.size(), "***");
    }
    return text;
}

HRESULT TSysSetup::Run(const std::string& text) {
    OdbcStmt statement;
    return Execute(statement, text, {}, 0);
}

// The connection must already be open. Parameters are numbered from 1 in list order, and `size`
// has no effect when the list is empty.
HRESULT TSysSetup::Execute(OdbcStmt& statement, const std::string& text,
                           std::initializer_list<const std::string*> params, SQLULEN size) {
    // A failed allocation leaves no statement to ask, so its diagnostics are read from the
    // connection.
    if (!CheckDbc(statement.Alloc(m_hDbc))) return E_FAIL;
    SQLUSMALLINT number = 0;
    for (const std::string* param : params) {
        if (!CheckStmt(statement.BindText(++number, *param, size), statement.Handle())) return E_FAIL;
    }
    return CheckStmt(statement.ExecDirect(text), statement.Handle()) ? S_OK : E_FAIL;
}

// Names are handed over as they are fetched, so a callback may already have received some when a
// later row makes the result E_FAIL.
HRESULT TSysSetup::ListNames(OdbcStmt& statement, size_t size, const NameCallback& callback) {
    for (SQLRETURN rc = statement.Fetch(); rc != SQL_NO_DATA; rc = statement.Fetch()) {
        if (!CheckStmt(rc, statement.Handle())) return E_FAIL;
        std::string name;
        bool isNull = false;
        if (!CheckStmt(statement.ReadText(1, size, name, isNull), statement.Handle())) return E_FAIL;
        if (!isNull) callback(name.c_str());
    }
    return S_OK;
}

HRESULT TSysSetup::ReadCount(OdbcStmt& statement, int* out) {
    SQLRETURN rc = statement.Fetch();
    if (rc == SQL_NO_DATA) {
        if (out != nullptr) *out = 0;
        return S_OK;
    }
    // A NULL column leaves `count` untouched and so reads as 0. ODBC needs `length` to report the
    // NULL; without it the call would fail.
    SQLINTEGER count = 0;
    SQLLEN length = 0;
    if (!CheckStmt(rc, statement.Handle()) ||
        !CheckStmt(SQLGetData(statement.Handle(), 1, SQL_C_SLONG, &count, 0, &length), statement.Handle())) {
        return E_FAIL;
    }
    if (out != nullptr) *out = count != 0 ? 1 : 0;
    return S_OK;
}

// The messages are joined in record order and the code is that of the last record, or 0 when the
// installer has none.
bool TSysSetup::CheckInstaller(bool ok) {
    if (ok) return true;
    std::string messages;
    int code = 0;
    constexpr size_t kRecordChars = 511;
    for (int record = 1;; ++record) {
        const std::optional<InstallerErrorRecord> error = InstallerError(record, kRecordChars);
        if (!error) break;
        messages += error->message;
        code = error->code;
    }
    char head[96];
    std::snprintf(head, sizeof head, "Ошибка конфигурирования источника %d\n", code);
    RecordError(head + messages, code);
    return false;
}

HRESULT TSysSetup::ConfigureDataSource(const std::string& dsn, const std::string& attributes) {
    if (!m_pDriver) return E_FAIL;
    if (UserDataSourceExists(dsn)) {
        return CheckInstaller(ConfigDataSource(nullptr, ODBC_CONFIG_DSN, *m_pDriver, attributes.c_str())) ? S_OK
                                                                                                          : E_FAIL;
    }
    // A failure here is recorded even if the system attempt then succeeds, so the result, not the
    // last error, tells whether a source was added.
    if (CheckInstaller(ConfigDataSource(nullptr, ODBC_ADD_DSN, *m_pDriver, attributes.c_str()))) return S_OK;
    return CheckInstaller(ConfigDataSource(nullptr, ODBC_ADD_SYS_DSN, *m_pDriver, attributes.c_str())) ? S_OK : E_FAIL;
}

}  // namespace velta::penrook
