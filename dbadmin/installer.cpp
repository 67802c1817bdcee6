/*
 * Wraps the ODBC installer's C functions in calls that take and return C++ strings. Each wrapper
 * goes through Installer(), which loads the library once and hands out a table of function
 * pointers, and tests its pointer before the call. The installer fills plain character buffers,
 * which the wrappers size, end with a zero byte and cut into strings.
 */
#include "installer.h"

#include <dlfcn.h>
#include <odbcinst.h>

namespace velta::penrook {

namespace {

struct Functions {
    decltype(&SQLGetInstalledDrivers) installedDrivers = nullptr;
    decltype(&SQLConfigDataSource) configDataSource = nullptr;
    decltype(&SQLGetPrivateProfileString) privateProfileString = nullptr;
    decltype(&SQLInstallerError) installerError = nullptr;
    decltype(&SQLSetConfigMode) setConfigMode = nullptr;
};

// A function-local static, so the name exists whenever the first call needs it, even during static
// initialisation.
std::string& LibraryName() {
    static std::string name = "libodbcinst.so.2";
    return name;
}

const Functions& Installer() {
    // The initialiser runs once, also with several threads calling. A failed load is kept as well:
    // the null pointers stay and every later call fails without another try.
    static const Functions functions = [] {
        Functions loaded;
        void* library = dlopen(LibraryName().c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return loaded;
        loaded.installedDrivers =
            reinterpret_cast<decltype(loaded.installedDrivers)>(dlsym(library, "SQLGetInstalledDrivers"));
        loaded.configDataSource =
            reinterpret_cast<decltype(loaded.configDataSource)>(dlsym(library, "SQLConfigDataSource"));
        loaded.privateProfileString =
            reinterpret_cast<decltype(loaded.privateProfileString)>(dlsym(library, "SQLGetPrivateProfileString"));
        loaded.installerError = reinterpret_cast<decltype(loaded.installerError)>(dlsym(library, "SQLInstallerError"));
        loaded.setConfigMode = reinterpret_cast<decltype(loaded.setConfigMode)>(dlsym(library, "SQLSetConfigMode"));
        return loaded;
    }();
    return functions;
}

}  // namespace

// Has an effect only before the first Installer() call, because the loaded functions are never
// replaced.
void UseInstallerLibrary(std::string library) { LibraryName() = std::move(library); }

bool InstalledDrivers(std::vector<std::string>& names, size_t bufferSize) {
    names.clear();
    // The size must be 1 to 65535: back() needs a character, and the installer is told the size as
    // a WORD.
    std::string buffer(bufferSize, '\0');
    WORD written = 0;
    if (Installer().installedDrivers == nullptr ||
        !Installer().installedDrivers(buffer.data(), static_cast<WORD>(bufferSize), &written)) {
        return false;
    }
    // Forces an end on a list that filled the buffer, so that measuring the last name stops inside
    // it.
    buffer.back() = '\0';
    // Names follow each other, each with its zero byte, and an empty one ends the list. "PG",
    // "Lite" lie at offsets 0 and 3, and the zero at offset 8 stops the loop.
    for (const char* name = buffer.c_str(); name < buffer.c_str() + bufferSize && *name != '\0';
         name += std::char_traits<char>::length(name) + 1) {
        names.emplace_back(name);
    }
    return true;
}

bool ConfigDataSource(void* owner, int request, const std::string& driver, const char* attributes) {
    return Installer().configDataSource != nullptr &&
           Installer().configDataSource(static_cast<HWND>(owner), static_cast<WORD>(request), driver.c_str(),
                                        attributes) != 0;
}

bool UserDataSourceExists(const std::string& name) {
    if (Installer().setConfigMode == nullptr || Installer().privateProfileString == nullptr) return false;
    // The section's key list, read in user mode only; the mode is put back for the calls after.
    char keys[256] = {};
    Installer().setConfigMode(ODBC_USER_DSN);
    // A null key asks for the names of the section's keys instead of a value. Whether there is a
    // first one is all that counts, so a list cut at 256 bytes does no harm.
    int length = Installer().privateProfileString(name.c_str(), nullptr, "", keys, sizeof keys, "odbc.ini");
    Installer().setConfigMode(ODBC_BOTH_DSN);
    return length > 0 && keys[0] != '\0';
}

bool PrivateProfileString(const std::string& section, const std::string& key, const std::string& file,
                          std::string& value, size_t size) {
    if (Installer().privateProfileString == nullptr) return false;
    std::string buffer(size, '\0');
    int length = Installer().privateProfileString(section.c_str(), key.c_str(), "", buffer.data(),
                                                  static_cast<int>(size), file.c_str());
    // Cuts the buffer at its first zero byte. The caller's value is replaced even when the answer
    // is false for an empty entry.
    value.assign(buffer.c_str());
    return length > 0 && !value.empty();
}

std::optional<InstallerErrorRecord> InstallerError(int record, size_t size) {
    if (Installer().installerError == nullptr) return std::nullopt;
    // One byte more than the message limit, for the terminating zero.
    std::string buffer(size + 1, '\0');
    DWORD code = 0;
    WORD length = 0;
    const RETCODE answer = Installer().installerError(static_cast<WORD>(record), &code, buffer.data(),
                                                      static_cast<WORD>(buffer.size()), &length);
    // SQL_SUCCESS_WITH_INFO stands for a message cut to the buffer, which is still returned.
    if (answer != SQL_SUCCESS && answer != SQL_SUCCESS_WITH_INFO) return std::nullopt;
    return InstallerErrorRecord{static_cast<int>(code), std::string(buffer.c_str())};
}

}  // namespace velta::penrook
