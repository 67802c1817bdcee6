/*
 * Keeps named connect-parameter lists and opens an ODBC connection from each on request, then
 * lists, finds and drops tables over those connections. SetConnectParam fills a list, Connect
 * turns it into an entry of catalogues_ under the same name, and later calls reach that entry by a
 * "DSQ=" data source that CatalogueOf translates into the list's name. FirstTable takes a snapshot
 * of table names that NextTable walks. One mutex covers lists, connections and snapshots, and the
 * private helpers expect their caller to hold it. The int operations answer 0 for success and 1
 * for failure.
 */
#include "db_object.h"

#include <sqlext.h>

#include <cstring>

#include "core/host.h"
#include "platform/platform.h"
#include "server_tables.h"
#include "storage/span_commit.h"
#include "velta/abi/ascii_case.h"

namespace velta::host {

namespace {

constexpr std::string_view kConnectRequest = "CONNECT=";
constexpr std::string_view kDataSourcePrefix = "DSQ=";
constexpr const char* kHidden = "********";

// SQL_NO_DATA does not count as success, so fetch loops test for it first.
bool Succeeded(SQLRETURN answer) { return answer == SQL_SUCCESS || answer == SQL_SUCCESS_WITH_INFO; }

// The list a data source "DSQ=<data path>[;option...]" names: the path with every "\" an "_".
std::string ListOfDataSource(const char* dataSource) {
    std::string_view source = dataSource != nullptr ? dataSource : "";
    if (!source.starts_with(kDataSourcePrefix)) return {};
    source.remove_prefix(kDataSourcePrefix.size());
    // "DSQ=DB\SALES;X=1" yields "DB_SALES". Without a ";" find gives npos and the whole rest is
    // taken.
    std::string list(source.substr(0, source.find(';')));
    for (char& c : list)
        if (c == '\\') c = '_';
    return list;
}

// A list's name as a data path is compared: "/" and "\" alike, without case.
std::string PathKey(std::string name) {
    for (char& c : name)
        if (c == '/' || c == '\\') c = '_';
    return ascii::Lower(name);
}

// Cuts to fit and always terminates what it writes: "ABCDEF" into 4 bytes becomes "ABC". A null or
// zero-sized buffer is left alone, so a caller may skip an output.
void CopyCut(char* out, size_t size, const std::string& text) {
    if (out == nullptr || size == 0) return;
    const size_t length = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

// The first diagnostic record's message of a handle.
std::string Diagnostic(SQLSMALLINT type, SQLHANDLE handle) {
    // Five characters of SQLSTATE and the terminator.
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLCHAR message[512] = {};
    SQLSMALLINT length = 0;
    if (!Succeeded(SQLGetDiagRec(type, handle, 1, state, &native, message, sizeof message, &length))) return {};
    return std::string(reinterpret_cast<char*>(state)) + " " + reinterpret_cast<char*>(message);
}

// ODBC demands this order: disconnect, free the connection, and only then its environment. Null
// handles are skipped.
void ReleaseConnection(SQLHENV environment, SQLHDBC connection) {
    if (connection != SQL_NULL_HDBC) {
        SQLDisconnect(connection);
        SQLFreeHandle(SQL_HANDLE_DBC, connection);
    }
    if (environment != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, environment);
}

// A table of a connected catalogue, as ServerTable hands it out.
class ServerTableObject final : public OwnedObject<IMeroUnknown> {
public:
    // Answers for IMeroUnknown alone; the object carries no table name or connection.
    HRESULT QueryInterface(const Guid& iid, void** out) override {
        if (iid == IID_IMeroUnknown) return Hand(this, out);
        if (out != nullptr) *out = nullptr;
        return E_NOINTERFACE;
    }
};

}  // namespace

DbObject::~DbObject() {
    for (auto& [name, catalogue] : catalogues_) ReleaseConnection(catalogue.environment, catalogue.connection);
}

HRESULT DbObject::QueryInterface(const Guid& iid, void** out) {
    if (iid == IID_IMeroDB || iid == IID_IMeroUnknown) return Hand(this, out);
    if (out != nullptr) *out = nullptr;
    return E_NOINTERFACE;
}

// The callers in this class hold mutex_ while logging, so log lines follow the order of the
// changes they report.
void DbObject::Log(const std::string& text) { platform_.host().transcript().Call("db." + text); }

// A missing key and a parameter that is not text both read as an empty string.
std::string DbObject::Text(const ParameterList& list, const char* key) const {
    auto it = list.find(key);
    return it != list.end() && it->second.type == kVariantText ? it->second.text : std::string();
}

// Only records and logs the source; nothing is read from it here.
int DbObject::LoadConfig(const char* source, int flag) {
    std::lock_guard lock(mutex_);
    config_ = source != nullptr ? source : "";
    Log("LoadConfig " + config_ + " " + std::to_string(flag));
    return 0;
}

int DbObject::SetConnectParam(const char* list, const char* key, const TypedValue* value) {
    if (list == nullptr || key == nullptr || value == nullptr) return 1;
    std::lock_guard lock(mutex_);
    Parameter parameter;
    parameter.type = value->type;
    std::string shown;
    if (value->type == kVariantText) {
        parameter.text = value->value != 0 ? reinterpret_cast<const char*>(value->value) : "";
        // The key is compared without case, so "pwd" is hidden too. Only the logged form is
        // masked; the list keeps the real text for Connect.
        shown = ascii::SameName(key, "PASSWORD") || ascii::SameName(key, "PWD") ? kHidden : parameter.text;
    } else {
        parameter.handle = value->value;
        shown = "(handle)";
    }
    // Creates the list on first use and replaces an earlier value of the same key. An existing
    // connection is not touched until the next Connect.
    lists_[list][key] = std::move(parameter);
    Log("SetConnectParam " + std::string(list) + " " + key + "=" + shown);
    return 0;
}

int DbObject::GetConnectParam(const char* list, const char* key, TypedValue* value) {
    if (list == nullptr || key == nullptr || value == nullptr) return 1;
    std::lock_guard lock(mutex_);
    auto named = lists_.find(list);
    if (named == lists_.end()) return 1;
    auto it = named->second.find(key);
    if (it == named->second.end()) return 1;
    value->type = it->second.type;
    // A text is handed out as a pointer into the list, not as a copy. It stays valid until the
    // same key is set again, so the caller must not free it or keep it past that.
    value->value =
        it->second.type == kVariantText ? reinterpret_cast<uintptr_t>(it->second.text.c_str()) : it->second.handle;
    return 0;
}

int DbObject::SetCollation(int russian) {
    std::lock_guard lock(mutex_);
    collation_ = russian;
    Log("SetCollation " + std::to_string(russian));
    return 0;
}

int DbObject::Connect(const char* request) {
    std::string_view text = request != nullptr ? request : "";
    if (!text.starts_with(kConnectRequest)) return 1;
    // "CONNECT=DB_SALES" names the list "DB_SALES", which SetConnectParam must have created
    // before.
    const std::string name(text.substr(kConnectRequest.size()));
    std::lock_guard lock(mutex_);
    auto named = lists_.find(name);
    if (named == lists_.end()) {
        Log("Connect " + std::string(text) + ": no such list");
        return 1;
    }
    ParameterList& list = named->second;
    const std::string source = Text(list, "DATASOURCE");
    const std::string user = Text(list, "USER");
    const std::string password = Text(list, "PASSWORD");
    Catalogue catalogue;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &catalogue.environment);
    // The version has to be set before a connection handle can be allocated from the environment.
    SQLSetEnvAttr(catalogue.environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, catalogue.environment, &catalogue.connection);
    // SQLConnect takes non-const pointers, though it only reads these strings.
    auto bytes = [](const std::string& s) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(s.c_str())); };
    const SQLRETURN answer =
        SQLConnect(catalogue.connection, bytes(source), SQL_NTS, bytes(user), SQL_NTS, bytes(password), SQL_NTS);
    if (!Succeeded(answer)) {
        // The diagnostic belongs to the handle, so it is read before the handle is freed.
        Log("Connect " + std::string(text) + ": " + Diagnostic(SQL_HANDLE_DBC, catalogue.connection));
        // The connection was never established, so there is no disconnect. An earlier connection
        // of this list is still in catalogues_ and remains usable.
        SQLFreeHandle(SQL_HANDLE_DBC, catalogue.connection);
        SQLFreeHandle(SQL_HANDLE_ENV, catalogue.environment);
        return 1;
    }
    // A reconnect releases the old handles only once the new connection stands. Overwriting the
    // entry without this would leak them, as Catalogue has no destructor of its own.
    if (auto old = catalogues_.find(name); old != catalogues_.end())
        ReleaseConnection(old->second.environment, old->second.connection);
    // Published in the list so that GetConnectParam can hand out the live handles; a reconnect
    // replaces them.
    list["HENV"] = {kVariantUnsigned32, {}, reinterpret_cast<uintptr_t>(catalogue.environment)};
    list["HDBC"] = {kVariantUnsigned32, {}, reinterpret_cast<uintptr_t>(catalogue.connection)};
    // The new entry has an empty snapshot, so NextTable answers 1 until FirstTable has run.
    catalogues_[name] = std::move(catalogue);
    if (mainList_.empty()) mainList_ = name;
    Log("Connect " + std::string(text) + ": 0");
    return 0;
}

// Needs mutex_ held, and the pointer is meant for use under that same lock. The quick lookup
// already ignores case; the slower pass below also equates path separators.
DbObject::Catalogue* DbObject::CatalogueOf(const char* dataSource) {
    // "DSQ=DB\SALES" matches the list "DB_SALES" here. "DSQ=DB/SALES" keeps its slash and misses,
    // then matches below, where both sides reduce to "db_sales".
    if (auto it = catalogues_.find(ListOfDataSource(dataSource)); it != catalogues_.end()) return &it->second;
    // A path the alias service resolved has "/" where the list's name kept "_".
    const std::string key = PathKey(ListOfDataSource(dataSource));
    for (auto& [name, catalogue] : catalogues_)
        if (PathKey(name) == key) return &catalogue;
    return nullptr;
}

// Appends to `names` without clearing it. After a failure it may hold the names fetched so far, so
// callers go by the result.
bool DbObject::ListTables(Catalogue& catalogue, std::vector<std::string>& names) {
    SQLHSTMT statement = SQL_NULL_HSTMT;
    if (!Succeeded(SQLAllocHandle(SQL_HANDLE_STMT, catalogue.connection, &statement))) return false;
    SQLCHAR type[] = "TABLE";
    // Only the connection's own schema: another schema of one database holds another firm's tables.
    std::string schema = ConnectionSchema(catalogue.connection);
    // An empty schema is passed as null, which leaves the listing unrestricted by schema.
    bool listed =
        Succeeded(SQLTables(statement, nullptr, 0, schema.empty() ? nullptr : reinterpret_cast<SQLCHAR*>(schema.data()),
                            schema.empty() ? 0 : SQL_NTS, nullptr, 0, type, SQL_NTS));
    while (listed) {
        const SQLRETURN fetched = SQLFetch(statement);
        if (fetched == SQL_NO_DATA) break;
        if (!Succeeded(fetched)) {
            // A failed fetch spoils the whole listing, so that a partial one is not taken for the
            // full set of tables.
            listed = false;
            break;
        }
        SQLCHAR name[260] = {};
        // Column 3 of an SQLTables result is TABLE_NAME. Testing for a length above 0 skips empty
        // names and nulls, whose length is the negative SQL_NULL_DATA.
        SQLLEN length = 0;
        // The engine's own tables for whole commits are no data of a module's.
        if (Succeeded(SQLGetData(statement, 3, SQL_C_CHAR, name, sizeof name, &length)) && length > 0 &&
            !storage::IsSpanTable(reinterpret_cast<char*>(name)))
            names.emplace_back(reinterpret_cast<char*>(name));
    }
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    return listed;
}

int DbObject::TableCount(const char* dataSource, int* count) {
    std::lock_guard lock(mutex_);
    Catalogue* catalogue = CatalogueOf(dataSource);
    // Counts in a list of its own, so a walk by FirstTable and NextTable keeps its place.
    std::vector<std::string> names;
    if (catalogue == nullptr || count == nullptr || !ListTables(*catalogue, names)) return 1;
    *count = static_cast<int>(names.size());
    return 0;
}

int DbObject::ReturnTable(Catalogue* catalogue, char* name, size_t nameSize, char* file, size_t fileSize) {
    if (catalogue == nullptr || catalogue->nextTable >= catalogue->tables.size()) return 1;
    // Moves the position on as it reads. With two tables FirstTable gives the first, NextTable the
    // second, and the next call answers 1. Name and file both receive the table's name.
    const std::string& table = catalogue->tables[catalogue->nextTable++];
    CopyCut(name, nameSize, table);
    CopyCut(file, fileSize, table);
    return 0;
}

int DbObject::FirstTable(const char* dataSource, char* name, size_t nameSize, char* file, size_t fileSize) {
    std::lock_guard lock(mutex_);
    Catalogue* catalogue = CatalogueOf(dataSource);
    if (catalogue == nullptr) return 1;
    // Restarts the walk, of which each catalogue has just one. A catalogue without tables answers
    // 1, as a failed listing does.
    catalogue->tables.clear();
    catalogue->nextTable = 0;
    if (!ListTables(*catalogue, catalogue->tables)) return 1;
    return ReturnTable(catalogue, name, nameSize, file, fileSize);
}

// Reads the snapshot without asking the server, so tables created since FirstTable do not appear.
int DbObject::NextTable(const char* dataSource, char* name, size_t nameSize, char* file, size_t fileSize) {
    std::lock_guard lock(mutex_);
    return ReturnTable(CatalogueOf(dataSource), name, nameSize, file, fileSize);
}

int DbObject::DropTable(const char* dataSource, const char* table, int flag) {
    std::lock_guard lock(mutex_);
    Catalogue* catalogue = CatalogueOf(dataSource);
    if (catalogue == nullptr || table == nullptr) return 1;
    std::string statementText = "DROP TABLE \"";
    // Doubles each quote inside the quoted identifier: a"b becomes "a""b". The name then stays one
    // identifier whatever characters it holds.
    for (const char* c = table; *c != '\0'; ++c) statementText += *c == '"' ? std::string("\"\"") : std::string(1, *c);
    statementText += "\"";
    SQLHSTMT statement = SQL_NULL_HSTMT;
    if (!Succeeded(SQLAllocHandle(SQL_HANDLE_STMT, catalogue->connection, &statement))) return 1;
    const bool dropped = Succeeded(SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(statementText.data()), SQL_NTS));
    // Logged before the statement is freed, since the diagnostic is read from it. The flag is only
    // logged and does not alter the statement.
    Log("DropTable " + std::string(dataSource) + " " + table + " " + std::to_string(flag) +
        (dropped ? ": 0" : ": " + Diagnostic(SQL_HANDLE_STMT, statement)));
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    return dropped ? 0 : 1;
}

int DbObject::ServerTable(const char* dataSource, const char* table, IMeroUnknown** out) {
    if (out == nullptr) return 1;
    *out = nullptr;
    std::lock_guard lock(mutex_);
    Catalogue* catalogue = CatalogueOf(dataSource);
    std::vector<std::string> names;
    if (catalogue == nullptr || table == nullptr || !ListTables(*catalogue, names)) return 1;
    for (const std::string& name : names) {
        // The match ignores case, so "cust" finds a table listed as "CUST". The listing is fetched
        // anew on each call rather than taken from the snapshot.
        if (!ascii::SameName(name, table)) continue;
        *out = new ServerTableObject();
        return 0;
    }
    return 1;
}

// The handle stays owned by the catalogue: the caller must not free it, and a reconnect of the
// same list or the end of this object makes it invalid.
SQLHDBC DbObject::ConnectionOf(const std::string& dataSource) {
    std::lock_guard lock(mutex_);
    Catalogue* catalogue = CatalogueOf(dataSource.c_str());
    return catalogue != nullptr ? catalogue->connection : SQL_NULL_HDBC;
}

// Takes the bare list name, compared without case; a "DSQ=" prefix or path separators are not
// translated here.
SQLHDBC DbObject::ConnectionOfList(const std::string& list) {
    std::lock_guard lock(mutex_);
    auto it = catalogues_.find(list);
    return it != catalogues_.end() ? it->second.connection : SQL_NULL_HDBC;
}

SQLHDBC DbObject::MainConnection() {
    std::lock_guard lock(mutex_);
    // The main catalogue is remembered by name, so after a reconnect this finds the new handle.
    auto it = catalogues_.find(mainList_);
    return it != catalogues_.end() ? it->second.connection : SQL_NULL_HDBC;
}

const char* DbObject::DriverKind(const char* dataSource) {
    std::lock_guard lock(mutex_);
    auto named = lists_.find(ListOfDataSource(dataSource));
    // A list can be filled without being connected; its driver is reported only once a connection
    // exists.
    if (named == lists_.end() || catalogues_.find(named->first) == catalogues_.end()) return "";
    auto driver = named->second.find("DRIVER");
    // The text belongs to the list and is valid until DRIVER is set again.
    return driver != named->second.end() && driver->second.type == kVariantText ? driver->second.text.c_str() : "";
}

}  // namespace velta::host
