// An ODBC configuration of the test process's own in the build tree: the driver manager reads
// odbcinst.ini from ODBCSYSINI and the data sources from ODBCINI (it ignores $HOME), so no test
// sees the machine's registrations or another test's data sources. One per process: the driver
// manager keeps the folders it found at its first call.
#pragma once

#include <filesystem>
#include <string>

namespace velta::testbed {

class IsolatedOdbc {
public:
    // With `trace` the driver manager logs every call into TraceFile().
    explicit IsolatedOdbc(bool trace = false);
    ~IsolatedOdbc();
    IsolatedOdbc(const IsolatedOdbc&) = delete;
    IsolatedOdbc& operator=(const IsolatedOdbc&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path InstIni() const { return folder_ / "odbcinst.ini"; }
    // The user's data sources (ODBCINI) and the system's (odbc.ini beside odbcinst.ini).
    std::filesystem::path DataSourceIni() const { return folder_ / "user.odbc.ini"; }
    std::filesystem::path SystemDataSourceIni() const { return folder_ / "odbc.ini"; }
    std::filesystem::path TraceFile() const { return folder_ / "trace.log"; }

    // Appends a driver registration; an empty library registers the name alone.
    void AddDriver(const std::string& name, const std::string& library, const std::string& setup = {}) const;
    // Appends a user data source of the PostgreSQL test bed's server and database.
    void AddPostgresDataSource(const std::string& name, const std::string& database = {}) const;
    // Appends a user data source of an SQLite database file.
    void AddSqliteDataSource(const std::string& name, const std::filesystem::path& database) const;

private:
    std::filesystem::path folder_;
};

}  // namespace velta::testbed
