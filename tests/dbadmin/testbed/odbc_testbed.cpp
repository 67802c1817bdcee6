/*
 * Gives the test process a configuration folder of its own and points the ODBC driver manager at
 * it through two environment variables. The constructor seeds the ini files, the Add methods
 * append sections to them, and the destructor unsets the variables and deletes the folder. An
 * object therefore has to exist before the first ODBC call and outlive the last.
 */
#include "odbc_testbed.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "postgres_testbed.h"

namespace velta::testbed {

namespace {

std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Append(const std::filesystem::path& file, const std::string& text) {
    // Append mode creates a missing file and keeps the sections written before.
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << text;
    if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

IsolatedOdbc::IsolatedOdbc(bool trace) {
    // The process id separates test processes and the counter separates objects within one, giving
    // names such as "4711-0" and "4711-1".
    static std::atomic<int> made;
    folder_ =
        std::filesystem::path(VELTA_TESTBED_DIR) / "odbc" / (std::to_string(getpid()) + "-" + std::to_string(made++));
    // Process ids are reused, and sections appended to the files of an old run would mix with its
    // data sources.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::string settings;
    if (trace) settings = "[ODBC]\nTrace=Yes\nTraceFile=" + TraceFile().string() + "\n\n";
    Append(InstIni(), settings + ReadWhole(std::filesystem::path(VELTA_TESTBED_DIR) / "odbcinst.ini"));
    // Appending nothing still creates the file, so both data source lists exist and are empty from
    // the start.
    Append(DataSourceIni(), "");
    Append(SystemDataSourceIni(), "");
    // The SQLite driver loads the installer library at each connection and unloads it again, losing
    // the library's cache of the configuration: loaded for good here, the cache stays reachable.
    static void* const installer = dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE);
    (void)installer;
    setenv("ODBCSYSINI", folder_.c_str(), 1);
    setenv("ODBCINI", DataSourceIni().c_str(), 1);
}

IsolatedOdbc::~IsolatedOdbc() {
    unsetenv("ODBCSYSINI");
    unsetenv("ODBCINI");
    // The overload with an error code does not throw for a file it cannot delete, which matters in
    // a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void IsolatedOdbc::AddDriver(const std::string& name, const std::string& library, const std::string& setup) const {
    Append(InstIni(), "[" + name + "]\n" + (library.empty() ? "" : "Driver=" + library + "\n") +
                          (setup.empty() ? "" : "Setup=" + setup + "\n") + "\n");
}

void IsolatedOdbc::AddPostgresDataSource(const std::string& name, const std::string& database) const {
    PostgresServer server = RunningPostgres();
    // User and password are left out of the section, so the caller passes them when connecting.
    Append(DataSourceIni(), "[" + name + "]\nDriver=PostgreSQL Unicode\nServername=" + server.host + "\nPort=" +
                                server.port + "\nDatabase=" + (database.empty() ? server.database : database) + "\n\n");
}

void IsolatedOdbc::AddSqliteDataSource(const std::string& name, const std::filesystem::path& database) const {
    Append(DataSourceIni(), "[" + name + "]\nDriver=SQLite3\nDatabase=" + database.string() + "\n\n");
}

}  // namespace velta::testbed
