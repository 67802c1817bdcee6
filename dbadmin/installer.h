// The ODBC installer (unixODBC's libodbcinst.so.2), loaded at first use and kept for the life of
// the process. When the library or a function is missing the call counts as failed.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velta::penrook {

// Names the library loaded at first use instead of "libodbcinst.so.2" (tests point it elsewhere).
void UseInstallerLibrary(std::string library);

// The installed drivers' names in the installer's order; false when the call failed. The list is
// read into a buffer of `bufferSize` bytes, as the installer fills it.
bool InstalledDrivers(std::vector<std::string>& names, size_t bufferSize);
// A configure-data-source request (1-6) with its attributes, "key=value" entries each ending with
// a zero byte and the list with an empty one.
bool ConfigDataSource(void* owner, int request, const std::string& driver, const char* attributes);
// Whether the current user has a data source of that name (the system's are not looked at).
bool UserDataSourceExists(const std::string& name);
// A value of an installer profile file ("odbcinst.ini"); false when missing or empty.
bool PrivateProfileString(const std::string& section, const std::string& key, const std::string& file,
                          std::string& value, size_t size);

struct InstallerErrorRecord {
    int code = 0;
    std::string message;
};
// The installer's error record `record` (1, 2, ...) of its last call, its message at most `size`
// characters; nullopt when the record yields no data or an error.
std::optional<InstallerErrorRecord> InstallerError(int record, size_t size);

}  // namespace velta::penrook
