// The administration library's table transfer: a six-column table of the catalogue stored into a
// table file and the file loaded back (each through the platform's bases, as the store's and the
// load's workers run it) beside the same copy written straight on the same ODBC driver: one SELECT,
// one prepared INSERT per row, one transaction. On the SQLite driver and on the private PostgreSQL
// cluster (scripts/pg-testbed.sh start build/release). Prints the median times and the median of
// the pairs' ratios transfer/straight for the cases "store" and "load".
#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench_options.h"
#include "catalogue_connection.h"
#include "connect_params.h"
#include "core/host.h"
#include "paired_runs.h"
#include "platform/database/odbc_statement.h"
#include "platform/database/table_file.h"
#include "platform/database/write_transaction.h"
#include "result_codes.h"
#include "table_load.h"
#include "table_store.h"
#include "working_state.h"

namespace velta::bench {
namespace {

// Number of pairs RunPairs gets for each of the two cases, store and load, at each row count.
constexpr int kPairs = 5;
constexpr const char* kTable = "bench";
// The one column order of the benchmark: the SELECT and the straight INSERT both use it, and
// CopyStraight binds by position, so kCreate, kShape and kNames must list the columns in this
// order too.
constexpr const char* kColumns = "id, amount, day, name, code, qty";
constexpr const char* kCreate =
    "CREATE TABLE bench (id INTEGER, amount NUMERIC(20,6), day DATE, name VARCHAR(40), code VARCHAR(10), qty "
    "INTEGER)";

// The six columns as the copy binds them: every value as text, of the column's SQL type.
struct Column {
    // kind and width describe the column to the table file through FileShape; sqlType, size and
    // decimals go to SQLBindParameter in CopyStraight.
    host::ColumnKind kind;
    int width;
    SQLSMALLINT sqlType;
    SQLULEN size;
    SQLSMALLINT decimals;
};
// Sizes follow kCreate where it gives them: NUMERIC(20,6) becomes size 20 with 6 decimals,
// VARCHAR(40) becomes 40. A date takes 10, the length of "2024-01-01".
constexpr std::array<Column, 6> kShape = {{{host::ColumnKind::Integer, 0, SQL_INTEGER, 20, 0},
                                           {host::ColumnKind::Sum, 0, SQL_NUMERIC, 20, 6},
                                           {host::ColumnKind::Date, 0, SQL_TYPE_DATE, 10, 0},
                                           {host::ColumnKind::Text, 40, SQL_VARCHAR, 40, 0},
                                           {host::ColumnKind::Text, 10, SQL_VARCHAR, 10, 0},
                                           {host::ColumnKind::Integer, 0, SQL_INTEGER, 20, 0}}};
constexpr const char* kNames[] = {"id", "amount", "day", "name", "code", "qty"};

// Joins kNames and kShape by index into the shape the straight store creates its file with; a
// column added to one array must be added to the other.
host::TableShape FileShape() {
    host::TableShape shape{kTable, {}};
    for (size_t i = 0; i < kShape.size(); ++i) shape.columns.push_back({kNames[i], kShape[i].kind, kShape[i].width});
    return shape;
}

// Turns a failed ODBC call into an exception that ends the run in main. The type and handle must
// be those that hold the call's diagnostics, since the message text is read from them.
void Check(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE handle, const std::string& what) {
    if (!host::Ran(rc)) throw std::runtime_error(what + ": " + host::DiagnosticText(type, handle));
}

void Run(SQLHDBC connection, const std::string& text) {
    host::OdbcStmt statement;
    // A statement that failed to allocate has no handle to ask, so the diagnostics come from the
    // connection; once it exists, they come from the statement.
    Check(statement.Alloc(connection), SQL_HANDLE_DBC, connection, text);
    Check(statement.ExecDirect(text), SQL_HANDLE_STMT, statement.Handle(), text);
}

// Gives -1 when the count cannot be fetched or read, which equals no expected row count, so the
// callers' comparisons fail. A statement that does not run throws instead.
int64_t Count(SQLHDBC connection, const std::string& table) {
    host::OdbcStmt statement;
    int32_t rows = -1;
    Check(statement.Alloc(connection), SQL_HANDLE_DBC, connection, "count");
    Check(statement.ExecDirect("SELECT COUNT(*) FROM " + table), SQL_HANDLE_STMT, statement.Handle(), "count");
    return SQL_SUCCEEDED(statement.Fetch()) && statement.ReadInteger(1, rows) ? rows : -1;
}

// The straight copy: the rows of one SELECT bound to one prepared INSERT, row by row.
void CopyStraight(SQLHDBC from, const std::string& select, SQLHDBC to, const std::string& insert) {
    // Room for the longest text with its terminating zero: "Счёт № 1000000" takes 20 bytes in
    // UTF-8. A wider column needs a larger cell, or the driver cuts its text short.
    constexpr SQLLEN kCell = 64;
    char cells[kShape.size()][kCell];
    // Written by the fetch and read by the execute: the driver puts each value's byte length here,
    // or SQL_NULL_DATA, so nulls pass from reader to writer without a test.
    SQLLEN lengths[kShape.size()];
    host::OdbcStmt reader;
    host::OdbcStmt writer;
    Check(reader.Alloc(from), SQL_HANDLE_DBC, from, "select");
    Check(writer.Alloc(to), SQL_HANDLE_DBC, to, "insert");
    Check(writer.Prepare(insert), SQL_HANDLE_STMT, writer.Handle(), insert);
    // Column i of the reader and parameter i of the writer share one cell, so a fetch followed by
    // an execute moves a row with no copying in between. The buffers are bound once and must stay
    // in place until the last execute.
    for (size_t i = 0; i < kShape.size(); ++i) {
        // ODBC numbers result columns and parameters from 1, the arrays from 0.
        const auto number = static_cast<SQLUSMALLINT>(i + 1);
        Check(SQLBindCol(reader.Handle(), number, SQL_C_CHAR, cells[i], kCell, &lengths[i]), SQL_HANDLE_STMT,
              reader.Handle(), "bind column");
        Check(SQLBindParameter(writer.Handle(), number, SQL_PARAM_INPUT, SQL_C_CHAR, kShape[i].sqlType, kShape[i].size,
                               kShape[i].decimals, cells[i], kCell, &lengths[i]),
              SQL_HANDLE_STMT, writer.Handle(), "bind parameter");
    }
    Check(reader.ExecDirect(select), SQL_HANDLE_STMT, reader.Handle(), select);
    // SQL_NO_DATA is the normal end, and an empty table ends here at once; other codes go through
    // Check. Nothing is committed in this function: both callers commit after the last row.
    for (SQLRETURN rc = reader.Fetch(); rc != SQL_NO_DATA; rc = reader.Fetch()) {
        Check(rc, SQL_HANDLE_STMT, reader.Handle(), "fetch");
        Check(writer.Execute(), SQL_HANDLE_STMT, writer.Handle(), "insert");
    }
}

// A catalogue on one driver, connected as the transfer exports connect it.
struct Catalogue {
    // Names the DSN file, the data source and both file folders, so it must differ between
    // catalogues.
    const char* name;
    // The path the library knows the catalogue by: the connection is opened under it, then looked
    // up by it, and the store and load calls name the catalogue with it.
    std::string dataPath;
    std::string fill;  // the table's rows, {rows} replaced by their count
    std::string dsnLines;
    std::string user;
    std::string password;
};

// Owns the temporary folder, the ODBC configuration in it and the host. It must exist before a
// catalogue connects and outlive all measuring, as its end removes the files.
class World {
public:
    // The process id keeps two benchmarks running at once out of each other's folder.
    World() : root_(std::filesystem::temp_directory_path() / ("velta-tbench-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(root_ / "odbc");
        std::filesystem::create_directories(root_ / "Dos");
        // The stream is a temporary, closed at the end of the statement, so the driver list is
        // complete on disk before a connection reads it.
        std::ofstream(root_ / "odbc" / "odbcinst.ini")
            << "[SQLite3]\nDriver=" VELTA_SQLITE_ODBC_DRIVER "\nSetup=" VELTA_ODBC_SETUP
               "\n\n[PostgreSQL Unicode]\nDriver=" VELTA_PSQL_ODBC_DRIVER "\nSetup=" VELTA_ODBC_SETUP "\n";
        std::ofstream(root_ / "odbc" / "odbc.ini") << "";
        // unixODBC finds odbcinst.ini through ODBCSYSINI and odbc.ini through ODBCINI. Both are
        // set before the host is made and before the first connection, so the run uses these files
        // and not the machine's own settings.
        setenv("ODBCSYSINI", (root_ / "odbc").c_str(), 1);
        setenv("ODBCINI", (root_ / "odbc" / "odbc.ini").c_str(), 1);
        host::HostConfig config;
        config.dataRoot = root_ / "data";
        config.recordCalls = false;
        config.keepTranscript = false;
        host_ = std::make_unique<host::Host>(config);
        // Taken from the host's own configuration, so it can be set only once the host is made.
        penrook::State().platformDir = host_->config().platformDir.string();
    }
    ~World() {
        // The host goes first because its data root lies inside the folder removed next.
        host_.reset();
        // The overload with an error code keeps the removal from throwing out of the destructor; a
        // folder that cannot be removed stays behind.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    const std::filesystem::path& root() const { return root_; }

    // Writes the catalogue's DSN file, connects through the library and returns the connection the
    // library holds for that path. Measure calls it for each row count, so the file is rewritten
    // every time.
    SQLHDBC Connect(const Catalogue& catalogue) {
        const std::string dsnFile = (root_ / "Dos" / (std::string(catalogue.name) + ".dsn")).string();
        std::ofstream(dsnFile) << "[DRIVER]\nDRIVER=MERO.MSS\nDATASOURCE=velta_bench_" << catalogue.name
                               << "\nSERVERDSN=sysdb\n[ODBC]\n"
                               << catalogue.dsnLines;
        penrook::WorkingState& state = penrook::State();
        // The connect call has no parameters for the user and password, so they are put in the
        // shared working state beforehand.
        state.dbaUser = catalogue.user;
        state.dbaPassword = catalogue.password;
        Expect(penrook::ConnectFromDsnFile(nullptr, dsnFile, catalogue.dataPath) == penrook::kDone,
               "the catalogue did not connect");
        return static_cast<SQLHDBC>(penrook::CatalogueConnection(catalogue.dataPath));
    }

private:
    std::filesystem::path root_;
    std::unique_ptr<host::Host> host_;
};

// Reads the cluster's settings from NAME=value lines and adds the password from the file they
// name. An empty map means there is no cluster to measure.
std::map<std::string, std::string> PostgresSettings() {
    std::ifstream file(host::ExecutableDirectory() / ".." / "testbed" / "postgres.env");
    std::map<std::string, std::string> settings;
    // Lines are split at the first "=", so "A=b=c" gives the name "A" and the value "b=c"; lines
    // without one are passed over.
    for (std::string line; std::getline(file, line);)
        if (const size_t equals = line.find('='); equals != std::string::npos)
            settings[line.substr(0, equals)] = line.substr(equals + 1);
    // A missing settings file leaves no path here, so this stream does not open and the next line
    // returns the empty map; one test covers both files.
    std::ifstream password(settings["VELTA_PG_PASSWORD_FILE"]);
    if (!password || !std::getline(password, settings["password"])) return {};
    return settings;
}

std::string Replaced(std::string text, const std::string& mark, const std::string& value) {
    // The search goes on behind the inserted value, so a value that contains the mark is not
    // replaced again without end. The mark must not be empty.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
    return text;
}

void Measure(World& world, const Catalogue& catalogue, int64_t rows) {
    SQLHDBC server = world.Connect(catalogue);
    const std::filesystem::path folder = world.root() / catalogue.name;
    // The straight copies get a folder of their own because both files are called bench.dt.
    const std::filesystem::path straight = world.root() / (std::string(catalogue.name) + "-straight");
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(straight);
    const std::filesystem::path stored = folder / "bench.dt";
    const std::filesystem::path copied = straight / "bench.dt";
    // Builds the source table from nothing with rows made by the server itself, so no client
    // inserts are needed to prepare a size.
    const auto fill = [&] {
        Run(server, "DROP TABLE IF EXISTS bench");
        Run(server, kCreate);
        Run(server, Replaced(catalogue.fill, "{rows}", std::to_string(rows)));
    };
    const auto fileRows = [](const std::filesystem::path& path) {
        host::TableFile file;
        host::TableShape shape;
        Expect(file.Open(path, shape), "a table file does not open");
        return Count(file.Handle(), "velta_rows");
    };
    // Both store sides read this table. The load sides drop it, so the stores must be measured
    // first.
    fill();
    const std::string selectAll = std::string("SELECT ") + kColumns + " FROM " + kTable;

    // The first step removes the file of the previous run, the second does the store.
    const Side store = {
        [&] { std::filesystem::remove(stored); },
        [&] {
            Expect(penrook::StoreCatalogueTables(catalogue.dataPath, folder.string(), kTable) == penrook::kDone,
                   "the store failed");
        }};
    const Side storeStraight = {[&] { std::filesystem::remove(copied); },
                                [&] {
                                    host::TableFile file;
                                    int error = 0;
                                    Expect(file.Create(copied, FileShape(), error), "a table file was not made");
                                    CopyStraight(server, selectAll, file.Handle(), file.InsertText());
                                    // The commit belongs to the straight side's work, as the rows
                                    // are not finished in the file without it.
                                    Expect(file.Commit(), "a table file was not committed");
                                }};
    // One run of each side before the pairs leaves both files on disk for the row check; the times
    // of these two runs are not used.
    TimedMs(store);
    TimedMs(storeStraight);
    Expect(fileRows(stored) == rows && fileRows(copied) == rows, "a stored file lacks rows");
    PrintResult(std::string("store ") + catalogue.name, rows, "-", RunPairs(store, storeStraight, kPairs));

    // Loads the file the last store run left in the folder. The table is dropped beforehand, so
    // the load has to create it as well as fill it.
    const Side load = {
        [&] { Run(server, "DROP TABLE IF EXISTS bench"); },
        [&] {
            Expect(penrook::LoadTableFiles(catalogue.dataPath, folder.string(), "bench.dt") == penrook::kDone,
                   "the load failed");
        }};
    const Side loadStraight = {[&] { Run(server, "DROP TABLE IF EXISTS bench"); },
                               [&] {
                                   host::TableFile file;
                                   host::TableShape shape;
                                   Expect(file.Open(copied, shape), "a table file does not open");
                                   // Covers the CREATE TABLE and all the inserts, so the straight
                                   // load is one transaction as a whole.
                                   host::WriteTransaction transaction(server);
                                   Run(server, kCreate);
                                   CopyStraight(
                                       file.Handle(), file.SelectText(), server,
                                       std::string("INSERT INTO bench (") + kColumns + ") VALUES (?, ?, ?, ?, ?, ?)");
                                   Expect(transaction.Commit(), "the straight load was not committed");
                               }};
    TimedMs(load);
    // Counted before the straight side runs, because that side's first step drops the table this
    // load made.
    Expect(Count(server, kTable) == rows, "the load lacks rows");
    TimedMs(loadStraight);
    Expect(Count(server, kTable) == rows, "the straight load lacks rows");
    PrintResult(std::string("load ") + catalogue.name, rows, "-", RunPairs(load, loadStraight, kPairs));
    // The PostgreSQL database outlives the temporary folder, so the table is dropped there
    // explicitly.
    Run(server, "DROP TABLE IF EXISTS bench");
}

}  // namespace
}  // namespace velta::bench

// Exits with 2 when the arguments give no sizes, 1 when any step throws and 0 otherwise. The first
// failure ends the whole run, leaving later catalogues and sizes unmeasured.
int main(int argc, char** argv) {
    using namespace velta::bench;
    const std::optional<std::vector<int64_t>> sizes = SizesFromArguments(argc, argv);
    if (!sizes) return 2;
    try {
        // Made inside the try block, so its folder is removed before the handler prints the error.
        World world;
        // Both fills make the same rows from the row number: row 1 has amount 1.250001, day
        // 2024-01-02, code K1 and qty 1, and row 365 comes back to 2024-01-01.
        std::vector<Catalogue> catalogues = {
            {"sqlite", "C:\\BENCH\\SQLITE",
             "INSERT INTO bench WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {rows}) "
             "SELECT i, i * 1.25 + 0.000001, date('2024-01-01', '+' || (i % 365) || ' days'), 'Счёт № ' || i, "
             "'K' || (i % 97), i % 1000 FROM n",
             "DRIVER=SQLite3\nDatabase=" + (world.root() / "catalogue.sqlite").string() + "\n", "", ""}};
        // Without a cluster only SQLite is measured and the run still succeeds. With one, a
        // setting missing from its file makes at() throw, which ends the run.
        if (const auto settings = PostgresSettings(); !settings.empty())
            catalogues.push_back(
                {"postgres", "C:\\BENCH\\POSTGRES",
                 "INSERT INTO bench SELECT i, i * 1.25 + 0.000001, DATE '2024-01-01' + (i % 365), 'Счёт № ' || i, "
                 "'K' || (i % 97), i % 1000 FROM generate_series(1, {rows}) AS i",
                 "DRIVER=PostgreSQL Unicode\nServername=" + settings.at("PGHOST") + "\nPort=" + settings.at("PGPORT") +
                     "\nDatabase=" + settings.at("PGDATABASE") + "\n",
                 settings.at("PGUSER"), settings.at("password")});
        else
            std::fprintf(stderr, "no PostgreSQL cluster: scripts/pg-testbed.sh start BUILD_TREE measures it too\n");
        PrintHeader("transfer ms");
        // 10^5 rows, and 10^6 with --large: the smallest size of the other benchmarks is left out.
        for (const Catalogue& catalogue : catalogues)
            for (const int64_t rows : *sizes)
                if (rows >= 100'000) Measure(world, catalogue, rows);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
