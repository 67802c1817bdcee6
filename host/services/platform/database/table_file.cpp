/*
 * Writes and reads single-table SQLite files through ODBC. Create makes the file and three tables:
 * velta_table with the name, velta_columns with the description and velta_rows for the records;
 * Open reads the first two back into a TableShape. Neither touches the records: callers run the
 * texts from InsertText, SelectText, DeleteText and CountText on Handle(). After Create the writes
 * stay in one open transaction until Commit, and a non-empty path_ marks the file as uncommitted,
 * which is what Discard goes by.
 */
#include "table_file.h"

#include <fcntl.h>
#include <sqlext.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>

#include "odbc_statement.h"
#include "storage/data_files.h"

namespace velta::host {

namespace {

// Debian's SQLite ODBC driver, as odbcinst.ini registers it.
constexpr const char* kFileDriver = "SQLite3";
// A fixed name whatever the described table is called, so the statements on the rows need not
// quote it.
constexpr const char* kRowsTable = "velta_rows";
constexpr SQLULEN kMaxName = 259;

// A quote inside the name is doubled, as SQL identifiers require: a"b becomes "a""b".
std::string Quoted(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + '"';
}

// The driver's connection text of the file; empty for a path that would end its attribute (";"),
// which the driver cannot be given.
std::string ConnectionText(const std::filesystem::path& path) {
    const std::string text = path.string();
    if (text.find(';') != std::string::npos) return {};
    return std::string("DRIVER=") + kFileDriver + ";Database=" + text + ";";
}

// The platform's table of the users' password blocks: its file is for the owner alone.
constexpr const char* kPasswordTable = "PU";
constexpr mode_t kOwnerOnlyMode = 0600;

// The empty file the driver then makes the database in, with the data files' mode; errno when it
// cannot be made.
int MakeEmptyFile(const std::filesystem::path& path, const TableShape& shape) {
    // Compared without case, so "pu" gets the owner-only mode as well.
    const mode_t mode = strcasecmp(shape.name.c_str(), kPasswordTable) == 0 ? kOwnerOnlyMode : storage::kDataFileMode;
    // O_EXCL refuses a path that still exists, so the mode is given to a newly made file and not
    // ignored for an old one. SQLite takes an empty file as an empty database and keeps its mode.
    const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
}

bool Run(SQLHDBC connection, const std::string& text) {
    OdbcStmt statement;
    return SQL_SUCCEEDED(statement.Alloc(connection)) && SQL_SUCCEEDED(statement.ExecDirect(text));
}

}  // namespace

OdbcLink::~OdbcLink() { Close(); }

// ODBC wants this order: disconnect, free the connection, then free the environment it belongs to.
// Resetting both handles makes a second Close, such as the destructor's, do nothing.
void OdbcLink::Close() {
    if (connection_ != SQL_NULL_HDBC) {
        SQLDisconnect(connection_);
        SQLFreeHandle(SQL_HANDLE_DBC, connection_);
    }
    if (environment_ != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, environment_);
    connection_ = SQL_NULL_HDBC;
    environment_ = SQL_NULL_HENV;
}

bool OdbcLink::Connect(const std::string& connectionText) {
    if (connectionText.empty()) return false;
    // The ODBC version must be set before a connection handle can be allocated. Handles got before
    // a failing step stay in the members and are freed by Close.
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment_)) ||
        !SQL_SUCCEEDED(
            SQLSetEnvAttr(environment_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)) ||
        !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, environment_, &connection_)))
        return false;
    // The cast is needed because SQLDriverConnect takes a non-const text; SQL_DRIVER_NOPROMPT
    // keeps the driver from asking for missing attributes in a dialog.
    const SQLRETURN rc =
        SQLDriverConnect(connection_, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(connectionText.c_str())),
                         SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    if (SQL_SUCCEEDED(rc)) return true;
    // Read before the handle is freed, since its diagnostics go with it. The handle was never
    // connected, so no SQLDisconnect is due.
    refusal_ = NativeError(SQL_HANDLE_DBC, connection_);
    SQLFreeHandle(SQL_HANDLE_DBC, connection_);
    connection_ = SQL_NULL_HDBC;
    return false;
}

bool TableFile::Create(const std::filesystem::path& path, const TableShape& shape, int& error) {
    std::error_code removed;
    std::filesystem::remove(path, removed);
    // Set before the file is made, so that Discard can also remove one that Create left half
    // finished.
    path_ = path;
    shape_ = shape;
    error = MakeEmptyFile(path, shape);
    if (error != 0) return false;
    if (!link_.Connect(ConnectionText(path))) {
        error = link_.refusal();
        return false;
    }
    std::string columns;
    for (const ColumnDescription& column : shape.columns)
        columns += (columns.empty() ? "" : ", ") + Quoted(column.name) + " " + FileType(column.kind);
    OdbcStmt table;
    OdbcStmt column;
    // Kept outside the loop because ODBC binds parameters by address and reads them at Execute.
    int32_t position = 0;
    std::string name;
    std::string kind;
    int32_t width = 0;
    // Each step runs only if the ones before it succeeded. The tables are created under
    // autocommit; it goes off before the first INSERT, so the description and the records inserted
    // later become permanent together in Commit.
    bool made =
        Run(link_.Handle(), "CREATE TABLE velta_table (name TEXT)") &&
        Run(link_.Handle(), "CREATE TABLE velta_columns (position INTEGER, name TEXT, kind TEXT, width INTEGER)") &&
        Run(link_.Handle(), std::string("CREATE TABLE ") + kRowsTable + " (" + columns + ")") &&
        SQL_SUCCEEDED(SQLSetConnectAttr(link_.Handle(), SQL_ATTR_AUTOCOMMIT,
                                        reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0)) &&
        SQL_SUCCEEDED(table.Alloc(link_.Handle())) &&
        SQL_SUCCEEDED(table.Prepare("INSERT INTO velta_table VALUES (?)")) &&
        SQL_SUCCEEDED(table.BindText(1, shape.name, kMaxName)) && SQL_SUCCEEDED(table.Execute()) &&
        SQL_SUCCEEDED(column.Alloc(link_.Handle())) &&
        SQL_SUCCEEDED(column.Prepare("INSERT INTO velta_columns VALUES (?, ?, ?, ?)"));
    for (size_t i = 0; made && i < shape.columns.size(); ++i) {
        // Positions count from 0 in shape order; Open sorts by them, because SQL promises no row
        // order by itself.
        position = static_cast<int32_t>(i);
        name = shape.columns[i].name;
        kind = KindName(shape.columns[i].kind);
        width = shape.columns[i].width;
        made = SQL_SUCCEEDED(column.BindInteger(1, position)) && SQL_SUCCEEDED(column.BindText(2, name, kMaxName)) &&
               SQL_SUCCEEDED(column.BindText(3, kind, kMaxName)) && SQL_SUCCEEDED(column.BindInteger(4, width)) &&
               SQL_SUCCEEDED(column.Execute());
    }
    if (!made) error = NativeError(SQL_HANDLE_DBC, link_.Handle());
    return made;
}

bool TableFile::Open(const std::filesystem::path& path, TableShape& shape) {
    std::error_code error;
    // Checked first because SQLite would create a database for a path that does not exist.
    if (!std::filesystem::is_regular_file(path, error) || !link_.Connect(ConnectionText(path))) return false;
    // An opened file is not this object's to delete; with path_ empty, Discard leaves it alone.
    path_.clear();
    OdbcStmt name;
    bool isNull = false;
    if (!SQL_SUCCEEDED(name.Alloc(link_.Handle())) || !SQL_SUCCEEDED(name.ExecDirect("SELECT name FROM velta_table")) ||
        !SQL_SUCCEEDED(name.Fetch()) || !SQL_SUCCEEDED(name.ReadText(1, kMaxName + 1, shape_.name, isNull)) || isNull)
        return false;
    OdbcStmt columns;
    if (!SQL_SUCCEEDED(columns.Alloc(link_.Handle())) ||
        !SQL_SUCCEEDED(columns.ExecDirect("SELECT name, kind, width FROM velta_columns ORDER BY position")))
        return false;
    shape_.columns.clear();
    while (SQL_SUCCEEDED(columns.Fetch())) {
        ColumnDescription column;
        std::string kind;
        int32_t width = 0;
        if (!SQL_SUCCEEDED(columns.ReadText(1, kMaxName + 1, column.name, isNull)) ||
            !SQL_SUCCEEDED(columns.ReadText(2, kMaxName + 1, kind, isNull)) || !columns.ReadInteger(3, width))
            return false;
        // A kind name KindNamed does not know refuses the whole file, as its column could not be
        // described.
        const std::optional<ColumnKind> known = KindNamed(kind);
        if (!known) return false;
        column.kind = *known;
        column.width = width;
        shape_.columns.push_back(column);
    }
    if (shape_.columns.empty()) return false;
    // The caller's shape is written only on success; shape_ stays behind for InsertText and
    // SelectText.
    shape = shape_;
    return true;
}

// One mark for each column, so three columns give "?, ?, ?". No columns are named, so the values
// must be bound in shape order, the order in which Create declared them.
std::string TableFile::InsertText() const {
    std::string marks;
    for (size_t i = 0; i < shape_.columns.size(); ++i) marks += i == 0 ? "?" : ", ?";
    return std::string("INSERT INTO ") + kRowsTable + " VALUES (" + marks + ")";
}

std::string TableFile::SelectText() const {
    std::string columns;
    for (const ColumnDescription& column : shape_.columns)
        columns += (columns.empty() ? "" : ", ") + Quoted(column.name);
    return "SELECT " + columns + " FROM " + kRowsTable;
}

std::string TableFile::DeleteText() const { return std::string("DELETE FROM ") + kRowsTable; }
std::string TableFile::CountText() const { return std::string("SELECT COUNT(*) FROM ") + kRowsTable; }

bool TableFile::Commit() {
    const bool committed = SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, link_.Handle(), SQL_COMMIT));
    // From here on Discard does nothing, so it can be called after a successful commit without
    // losing the file.
    if (committed) path_.clear();
    return committed;
}

void TableFile::Discard() {
    if (path_.empty()) return;
    // Rolled back and closed before the removal, so that SQLite no longer holds the file when it
    // goes.
    SQLEndTran(SQL_HANDLE_DBC, link_.Handle(), SQL_ROLLBACK);
    link_.Close();
    std::error_code error;
    std::filesystem::remove(path_, error);
    // SQLite keeps its rollback journal beside the database under this suffix; one left behind
    // could be played back into a later database of the same path.
    std::filesystem::remove(path_.string() + "-journal", error);
    path_.clear();
}

}  // namespace velta::host
