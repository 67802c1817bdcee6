// A database server prepared for the system through ODBC: its databases, logins, data sources and
// DSN files, one implementation per server kind (TSysSetupMss, TSysSetupOra). The S exports hold
// one object at a time. The object keeps one connection open between operations and remembers the
// last error (text and code) until the next failure replaces it.
#pragma once

#include <sql.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "dsn_files.h"
#include "odbc_stmt.h"
#include "velta/abi/com.h"

namespace velta::penrook {

// Receives one name of a list (a database, a tablespace).
using NameCallback = std::function<void(const char* name)>;

// The kinds EnumTablespaces lists.
inline constexpr int kPermanentTablespaces = 1;
inline constexpr int kTemporaryTablespaces = 2;

// The operations in the order of the interface's slots. Those both kinds do alike are defined here.
class TSysSetup {
public:
    TSysSetup(const TSysSetup&) = delete;
    TSysSetup& operator=(const TSysSetup&) = delete;

    virtual HRESULT InitEnv();
    virtual HRESULT TermEnv();
    virtual HRESULT SetServer(const char* server);
    virtual HRESULT SetDriver(const char* driver);
    virtual HRESULT SetLogin(const char* user, const char* password);
    virtual HRESULT EnumDatabases(const NameCallback& callback) = 0;
    virtual HRESULT EnumTablespaces(const NameCallback& callback, int kind) = 0;
    virtual HRESULT CreateDatabase(const char* name, const char* options, const char* language) = 0;
    virtual HRESULT DropDatabase(const char* name) = 0;
    virtual HRESULT IsSystemBase(const char* name, int* out) = 0;
    virtual HRESULT CreateLogin(const char* dsn, const char* user, const char* password, const char* options) = 0;
    virtual HRESULT DropLogin(const char* dsn, const char* user) = 0;
    virtual HRESULT RefreshLogin(const char* dsn, const char* user, int flag) = 0;
    virtual HRESULT CreateDataSource(const char* dsn, const char* database) = 0;
    virtual HRESULT Connect(const char* dsn);
    // The code of the last failure, beside its text, for the setup's callers; the exports read the text.
    virtual int LastErrorCode();
    virtual const char* LastErrorText();
    virtual HRESULT GetIsBaseSecurity(void* unused, int* out);
    virtual HRESULT GetDbmsKind(int* out) = 0;
    virtual HRESULT CreateDSNFile(const char* folder, uint8_t firm, const char* database, std::string* path,
                                  std::string* dataSource);
    virtual HRESULT GetDSNName(const char* path, uint8_t firm, std::string& name);
    virtual HRESULT ReadDSNFile(const char* path) = 0;
    virtual ~TSysSetup();
    virtual HRESULT IsUserPresent(const char* dsn, const char* user, int* out) = 0;
    virtual HRESULT GetBaseFilePath(std::string* data, std::string* log) = 0;

    // Replaces the last error with a failure of the caller's own (the facade's buffer checks).
    void RecordError(std::string text, int code);

protected:
    explicit TSysSetup(ServerKind kind);

    // The connection to `dsn`, kept when it is the open one; without one the open connection, else
    // the setup's own data source VELTASETUP, made anew first.
    HRESULT EnsureConnected(const char* dsn);
    void Disconnect();
    // True for success; otherwise the handle's diagnostics become the last error.
    bool CheckOdbc(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle);
    bool CheckDbc(SQLRETURN rc) { return CheckOdbc(rc, SQL_HANDLE_DBC, m_hDbc); }
    bool CheckStmt(SQLRETURN rc, SQLHSTMT statement) { return CheckOdbc(rc, SQL_HANDLE_STMT, statement); }
    // Runs a text on a fresh statement of the open connection.
    HRESULT Run(const std::string& text);
    // Allocates `statement` on the open connection, binds the texts as character parameters of
    // `size` and runs the text.
    HRESULT Execute(OdbcStmt& statement, const std::string& text, std::initializer_list<const std::string*> params,
                    SQLULEN size);
    // Every non-NULL text of column 1 (at most size-1 bytes), in the order fetched.
    HRESULT ListNames(OdbcStmt& statement, size_t size, const NameCallback& callback);
    // The count of the first row: out 1 when not 0, else 0; no row: 0.
    HRESULT ReadCount(OdbcStmt& statement, int* out);
    // True when the installer call succeeded; otherwise its error records become the last error.
    bool CheckInstaller(bool ok);
    // Configures the user data source of the attributes' DSN when there is one, else adds a user
    // one, else a system one; nothing is removed.
    HRESULT ConfigureDataSource(const std::string& dsn, const std::string& attributes);

    // The password of the statement running now: never part of a recorded error text.
    class HiddenSecret {
    public:
        HiddenSecret(TSysSetup& setup, std::string_view secret) : setup_(setup) { setup_.secret_ = secret; }
        ~HiddenSecret() { setup_.secret_.clear(); }
        HiddenSecret(const HiddenSecret&) = delete;
        HiddenSecret& operator=(const HiddenSecret&) = delete;

    private:
        TSysSetup& setup_;
    };

    static const char* Or(const char* given, const std::optional<std::string>& fallback) {
        return given != nullptr ? given : fallback ? fallback->c_str() : nullptr;
    }

    std::optional<std::string> m_pServer;
    std::string m_pUser;
    std::string m_pPassword;
    std::string m_pLastError;
    std::optional<std::string> m_pDriver;
    std::optional<std::string> m_pDataSource;
    std::optional<std::string> m_pDatabase;
    std::string m_szConnectedDsn;
    SQLHENV m_hEnv = SQL_NULL_HENV;
    SQLHDBC m_hDbc = SQL_NULL_HDBC;
    int m_nLastError = 0;

private:
    void RecordDiagnostics(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle);
    std::string Hidden(std::string text) const;

    ServerKind kind_;
    std::string secret_;
};

// A value of a copy text: the empty text for null, else the text (a kept copy of an argument).
std::optional<std::string> KeptText(const char* text);

}  // namespace velta::penrook
