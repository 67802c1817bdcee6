/*
 * Connects a platform catalogue to its database server as a DSN file describes it. Both connecting
 * routines fill the connect-parameter list named after the data path, have the ODBC installer make
 * the data source, try the DBA's login with plain ODBC calls and then let the platform connect by
 * the list's name. The root's routine binds the platform first and may show the login dialog; a
 * firm's routine needs a platform already bound and takes the credentials from the working state
 * as they are. The first step that does not answer kDone ends a routine, and parameters set before
 * it stay in the list.
 */
#include "catalogue_connection.h"

#include <netdb.h>
#include <sql.h>
#include <sqlext.h>
#include <sys/socket.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "boxes.h"
#include "connect_params.h"
#include "installer.h"
#include "long_operation.h"
#include "paths.h"
#include "platform_binding.h"
#include "profile.h"
#include "progress_dialogs.h"
#include "result_codes.h"
#include "text_case.h"
#include "velta/abi/ascii_case.h"
#include "velta/module.h"
#include "velta/system_access.h"
#include "working_state.h"

namespace velta::penrook {

namespace {

constexpr const char* kErrorTitle = "Ошибка";
constexpr size_t kMaxInstallerText = 8192;
constexpr size_t kMaxInstallerRecord = 1024;
constexpr int kInstallerRecords = 8;
constexpr int kAddDataSource = 1;
constexpr int kConfigureDataSource = 2;
// The SQLSTATE of a login refused for its user or password, and the one refusal that brings up the
// login dialog.
constexpr const char* kRefusedAuthorisation = "28000";

// A DSN file's values as the connection reads them: every read defaults to "-", which, like an
// empty value, counts as missing.
class DsnFile {
public:
    explicit DsnFile(const std::string& path) : path_(ResolvePath(path)), profile_(Profile::Read(path_)) {}
    std::string Value(std::string_view section, std::string_view key) const {
        return profile_.Value(section, key, "-");
    }
    static bool Missing(const std::string& value) { return value.empty() || value == "-"; }
    // The section's lines as "key=value" texts; a file without the section gives an empty vector,
    // so callers can loop without a test.
    std::vector<std::string> OdbcEntries() const {
        return profile_.SectionLines("ODBC").value_or(std::vector<std::string>{});
    }
    // The name is set in memory before the save, so later reads through this object see it even
    // when the file could not be written.
    bool WriteServerName(const std::string& name) {
        profile_.Set("ODBC", "SERVERNAME", name);
        return profile_.Save(path_);
    }
    std::string Kind() const { return Value("DRIVER", "DRIVER"); }

private:
    // Must stay declared before profile_: members are initialised in the order of declaration, and
    // the constructor reads the profile from this path.
    std::filesystem::path path_;
    Profile profile_;
};

// The match may lie anywhere in the entry, so "ALTDRIVER=X" counts as a driver entry as well as
// "Driver=X".
bool IsDriverEntry(const std::string& entry) { return FindNoCase(entry, "DRIVER=") != std::string_view::npos; }

// Makes sure the ODBC data source of the DSN file exists with its attributes: added, else (or, for a
// firm, then) configured. 0, or 10 after the installer's messages.
int MakeDataSource(const DsnFile& dsn, bool addThenConfigure) {
    std::string attributes = "DSN=" + dsn.Value("DRIVER", "DATASOURCE");
    for (const std::string& entry : dsn.OdbcEntries())
        if (!IsDriverEntry(entry)) attributes += ";" + entry;
    // The installer expects strings that each end in a zero, with an empty string closing the
    // list. "DSN=A;SERVER=B" becomes two such strings; the zero pushed below ends the second, and
    // the one c_str() adds closes the list. A ";" inside an entry's value separates attributes in
    // the same way.
    std::replace(attributes.begin(), attributes.end(), ';', '\0');
    attributes.push_back('\0');
    const std::string driver = dsn.Value("ODBC", "DRIVER");
    auto request = [&](int kind) { return ConfigDataSource(nullptr, kind, driver, attributes.c_str()); };
    // The operators decide what is requested: for a firm a failed add ends the matter and
    // configuring must succeed too, while for the root configuring is tried only after a failed
    // add.
    const bool made = addThenConfigure ? request(kAddDataSource) && request(kConfigureDataSource)
                                       : request(kAddDataSource) || request(kConfigureDataSource);
    if (made) return kDone;
    // The text is built before any further installer call, because the next one would replace the
    // error records it reads.
    ShowBox(DataSourceFailureText(), kErrorTitle, kBoxIconError);
    return kNoDataSource;
}

// The server's short name: an IPv4 address's host name (the address itself when it has none), cut
// before its first ".".
std::string ShortServerName(const std::string& server) {
    std::string name = server;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Only a numeric address is accepted, so a server given by name fails here without a name
    // lookup and keeps the name it came with.
    hints.ai_flags = AI_NUMERICHOST;
    addrinfo* address = nullptr;
    if (getaddrinfo(server.c_str(), nullptr, &hints, &address) == 0) {
        char host[NI_MAXHOST] = {};
        if (getnameinfo(address->ai_addr, address->ai_addrlen, host, sizeof host, nullptr, 0, NI_NAMEREQD) == 0)
            name = host;
        freeaddrinfo(address);
    }
    // Without a "." find gives npos and the whole name stays; "srv1.local" becomes "srv1".
    return name.substr(0, name.find('.'));
}

// The parameters of the server for the kinds that have them: 0, or 9 and 10 for an incomplete
// "MERO.MKD" file (whose server name is written back as its short name).
int AddServerParams(const std::string& list, DsnFile& dsn) {
    const std::string kind = dsn.Kind();
    if (ascii::SameName(kind, "MERO.MKD")) {
        const std::string server = dsn.Value("ODBC", "SERVERNAME");
        // The server is tested before the database, so a file that lacks both answers
        // kNoServerName.
        if (DsnFile::Missing(server)) return kNoServerName;
        const std::string shortName = ShortServerName(server);
        // Written back before the database is tested, so the file holds the short name even when
        // kNoDataSource follows.
        dsn.WriteServerName(shortName);
        const std::string database = dsn.Value("ODBC", "SERVERDSN");
        if (DsnFile::Missing(database)) return kNoDataSource;
        AddConnectParam(list, "DBURI", "btrv://%s" + shortName + "/" + database + "?%sdbfile=%s");
        AddConnectParam(list, "SERVERDSN", database);
        AddConnectParam(list, "DATASOURCE", dsn.Value("DRIVER", "DATASOURCE"));
    } else if (ascii::SameName(kind, "MERO.ORA") || ascii::SameName(kind, "MERO.MSS")) {
        // For these kinds SERVERDSN comes from the DRIVER section, where CreateDsnFile puts it,
        // and not from the ODBC section as above.
        AddConnectParam(list, "SERVERDSN", dsn.Value("DRIVER", "SERVERDSN"));
        AddConnectParam(list, "DATASOURCE", dsn.Value("DRIVER", "DATASOURCE"));
    }
    // A file of another kind gets here with nothing added and counts as done.
    return kDone;
}

// The state and message are filled only when connected is false.
struct LoginAnswer {
    bool connected = false;
    std::string state;
    std::string message;
};

// A test login to the data source; the handles live only inside this call.
LoginAnswer TryLogin(const std::string& dataSource, const std::string& user, const std::string& password) {
    SQLHENV environment = SQL_NULL_HENV;
    SQLHDBC connection = SQL_NULL_HDBC;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment);
    // The version has to be declared before the next call, since ODBC allocates no connection from
    // an environment without one.
    SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, environment, &connection);
    // SQLConnect takes pointers to non-const text but only reads it, so the cast merely drops the
    // const.
    auto text = [](const std::string& s) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(s.c_str())); };
    const SQLRETURN answer =
        SQLConnect(connection, text(dataSource), SQL_NTS, text(user), SQL_NTS, text(password), SQL_NTS);
    LoginAnswer login;
    login.connected = answer == SQL_SUCCESS || answer == SQL_SUCCESS_WITH_INFO;
    if (login.connected) {
        SQLDisconnect(connection);
    } else {
        // Five characters of SQLSTATE and the terminating zero.
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLCHAR message[512] = {};
        SQLSMALLINT length = 0;
        // The diagnostics belong to the connection handle and must be copied out before it is
        // freed; the first record alone is used.
        SQLGetDiagRec(SQL_HANDLE_DBC, connection, 1, state, &native, message, sizeof message, &length);
        login.state = reinterpret_cast<char*>(state);
        login.message = reinterpret_cast<char*>(message);
    }
    // The connection goes first, because an environment cannot be freed while a connection is
    // still allocated on it.
    SQLFreeHandle(SQL_HANDLE_DBC, connection);
    SQLFreeHandle(SQL_HANDLE_ENV, environment);
    return login;
}

// The login of the root: the login dialog after each refused authorisation. 0, 1001 or -1.
int LoginWithDialog(void* owner, const std::string& dataSource) {
    WorkingState& state = State();
    for (;;) {
        // The credentials are read from the working state on every round, so whatever the dialog
        // has stored there is used by the next try.
        const LoginAnswer login = TryLogin(dataSource, state.dbaUser, state.dbaPassword);
        if (login.connected) return kDone;
        // Another user or password would not help against, say, "08001" (no connection to the
        // server), so any state but 28000 is shown and ends the login.
        if (login.state != kRefusedAuthorisation) {
            ShowBox(login.message, kErrorTitle, kBoxIconError);
            return kLoginRefused;
        }
        const int dialog = state.russianTexts ? kRussianLoginDialog : kUkrainianLoginDialog;
        const SystemApi* system = rt::Sys();
        // Without the system's dialog call the answer is Cancel, which ends the loop instead of
        // repeating the same refused login for ever.
        const intptr_t end = system != nullptr && system->DialogBoxParam != nullptr
                                 ? system->DialogBoxParam(InstanceHandle(), dialog, owner, DbaLoginDialogProc, 0)
                                 : static_cast<intptr_t>(kIdCancel);
        if (end != kIdOk) return kCancelled;
    }
}

// The last step of both routines: the credentials into the list, and the platform's connection.
int ConnectList(const std::string& list) {
    const WorkingState& state = State();
    AddConnectParam(list, "USER", state.dbaUser);
    AddConnectParam(list, "PASSWORD", state.dbaPassword);
    // Only the list's name is passed, so every parameter must be in the list by now; an answer of
    // 0 means connected.
    return rt::g_meroDB->Connect(("CONNECT=" + list).c_str()) == 0 ? kDone : kLoginRefused;
}

// Loads the environment's library from the platform directory and binds the platform; false when
// any of it failed, so that no interface is used empty.
bool BindPlatform(const std::filesystem::path& platformDir) {
    if (!SetFactoryDir(platformDir.string())) return false;
    const SystemApi* system = rt::Sys();
    if (system == nullptr || system->LoadLibrary((platformDir / kEnvLibrary).c_str()) == nullptr) return false;
    RegisterWithPlatform(system->GetModuleHandle(nullptr), "BaseFlooder");
    // The registration's own outcome is not looked at; this question, asked last, decides whether
    // the interfaces may be used.
    return PlatformBound();
}

}  // namespace

std::string DataSourceFailureText() {
    std::string text = "Ошибка создания системного DSN\n";
    // Installer records are numbered from 1, and the installer keeps no more than eight.
    for (int record = 1; record <= kInstallerRecords; ++record) {
        const std::optional<InstallerErrorRecord> error = InstallerError(record, kMaxInstallerRecord);
        if (!error) break;
        // The 1 is for the line end. A message that would pass the limit is left out whole,
        // together with those after it: 8000 bytes and a message of 300 would make 8301.
        if (text.size() + error->message.size() + 1 > kMaxInstallerText) break;
        text += error->message + "\n";
    }
    return text;
}

int ConnectFromDsnFile(void* owner, const std::string& dsnFile, const std::string& dataPath) {
    WorkingState& state = State();
    const std::string list = ListNameOf(dataPath);
    // The key joins the resolved file and the list name, so the same data path under another DSN
    // file is connected separately.
    const std::string catalogue = ResolvePath(dsnFile).string() + "|" + list;
    if (state.connectedCatalogues.contains(catalogue)) return kDone;
    const std::filesystem::path platformDir = ResolvePath(state.platformDir);
    std::error_code error;
    if (!std::filesystem::is_directory(platformDir, error)) {
        ShowBox("Путь " + state.platformDir + " не найден!", kErrorTitle, kBoxIconError);
        return kMissingOrNotCreated;
    }
    // Has to precede every use of g_meroDB, which the calls below dereference without a test.
    if (!BindPlatform(platformDir)) return kMissingOrNotCreated;
    rt::g_meroDB->LoadConfig(("@" + (platformDir / "DORN.INI").string()).c_str(), 0);
    DsnFile dsn(dsnFile);
    const std::string kind = dsn.Kind();
    if (ascii::SameName(kind, "MERO.ORA")) state.oracleKind = true;
    // DRIVER is the platform's kind, such as "MERO.ORA". The ODBC section's own driver entry is
    // skipped in the loop so that it cannot take this key over.
    AddConnectParam(list, "DRIVER", kind);
    for (const std::string& entry : dsn.OdbcEntries())
        if (!IsDriverEntry(entry)) AddConnectParamEntry(list, entry);
    // The login below names this data source, so it has to exist by then.
    if (int made = MakeDataSource(dsn, false); made != kDone) return made;
    if (int added = AddServerParams(list, dsn); added != kDone) return added;
    if (int login = LoginWithDialog(owner, dsn.Value("DRIVER", "DATASOURCE")); login != kDone) return login;
    AddConnectParam(list, "PATH", dataPath);
    rt::g_meroDB->SetCollation(state.collateRussian ? 1 : 0);
    if (int connected = ConnectList(list); connected != kDone) return connected;
    // Remembered only after full success, so a failed attempt goes through all the steps again
    // next time.
    state.connectedCatalogues.insert(catalogue);
    return kDone;
}

int ConnectFirmDsn(void*, const std::string& dsnFile) {
    if (!PlatformBound()) return kLoginRefused;
    const size_t nameAt = dsnFile.find_last_of("\\/");
    const std::string folder = nameAt == std::string::npos ? std::string() : dsnFile.substr(0, nameAt);
    // For "C:\V\DOS\FIRM_001.DSN" the folder is "C:\V\DOS", the root "C:\V" and the data path
    // "C:\V\DAT\FIRM_001". A folder without a separator gives npos, which min turns into its full
    // length, so it is its own root.
    const std::string root = folder.substr(0, std::min(folder.size(), folder.find_last_of("\\/")));
    const std::string fileName = dsnFile.substr(nameAt == std::string::npos ? 0 : nameAt + 1);
    const std::string firm = fileName.substr(0, fileName.rfind('.'));
    const std::string dataPath = root + "\\DAT\\" + firm;
    const std::string list = ListNameOf(dataPath);
    DsnFile dsn(dsnFile);
    AddConnectParam(list, "DRIVER", dsn.Kind());
    AddConnectParam(list, "PATH", dataPath);
    AddConnectParam(list, "SERVERDSN", dsn.Value("ODBC", "SERVERDSN"));
    for (const std::string& entry : dsn.OdbcEntries()) AddConnectParamEntry(list, entry);
    if (int made = MakeDataSource(dsn, true); made != kDone) return made;
    // Set a second time because the ODBC entries were added unfiltered and their DRIVER would
    // otherwise stand in place of the platform's kind.
    AddConnectParam(list, "DRIVER", dsn.Kind());
    if (int added = AddServerParams(list, dsn); added != kDone) return added;
    const LoginAnswer login = TryLogin(dsn.Value("DRIVER", "DATASOURCE"), State().dbaUser, State().dbaPassword);
    if (!login.connected) {
        ShowBox(login.message, kErrorTitle, kBoxOk);
        return kLoginRefused;
    }
    return ConnectList(list);
}

int ForEachFirmDsn(void*, const std::string& rootFolder) {
    // The path is put together again from the given root with "\", so the list names follow the
    // caller's spelling of the root and not the path the search found.
    for (const std::filesystem::path& file : MatchFiles(rootFolder + "\\DOS\\firm_*.dsn"))
        ConnectFirmDsn(ProgressDialog(), rootFolder + "\\DOS\\" + file.filename().string());
    return kDone;
}

}  // namespace velta::penrook
