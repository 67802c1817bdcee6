/*
 * Makes sure a database file exists before SQLite opens it. PrepareDatabaseFile leaves a non-empty
 * file alone; for a missing one it creates the folders, has WriteEmptyDatabase build a database
 * under a temporary name, links that to the final name and removes the temporary one. Failures
 * surface as StorageError.
 */
#include "storage/data_files.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "storage/storage_error.h"

namespace velta::storage {

namespace {

constexpr mode_t kFolderMode = 0770;

std::string SystemError(int code) { return std::strerror(code); }

// An empty database with its header written, made under `file` for the owner and group.
void WriteEmptyDatabase(const std::filesystem::path& file) {
    // O_EXCL refuses a name that already exists, so nothing already there is overwritten. Creating
    // the file here rather than through SQLite sets its mode.
    const int fd = ::open(file.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, kDataFileMode);
    if (fd < 0) throw StorageError("cannot create database " + file.string() + ": " + SystemError(errno));
    ::close(fd);
    sqlite3* db = nullptr;
    int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // Setting a header value writes the first page, so the file is a database from now on.
    if (code == SQLITE_OK) code = sqlite3_exec(db, "PRAGMA user_version = 0", nullptr, nullptr, nullptr);
    // The text is copied before sqlite3_close, which frees the handle that owns it.
    const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    sqlite3_close(db);
    if (code != SQLITE_OK) {
        ::unlink(file.c_str());
        throw StorageError("cannot create database " + file.string() + ": " + message);
    }
}

}  // namespace

void CreateDataFolder(const std::filesystem::path& folder) {
    if (folder.empty()) return;  // the working folder
    std::filesystem::path made;
    for (const std::filesystem::path& part : folder) {
        // The path grows part by part: "/srv/db" is tried as "/", "/srv" and "/srv/db".
        made /= part;
        if (::mkdir(made.c_str(), kFolderMode) == 0 || errno == EEXIST) {
            // EEXIST is also the answer for a plain file of that name, so stat has to confirm a
            // folder.
            struct stat status {};
            if (::stat(made.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) continue;
            throw StorageError("cannot create data folder " + folder.string() + ": " + made.string() +
                               " is not a folder");
        }
        throw StorageError("cannot create data folder " + folder.string() + ": " + SystemError(errno));
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        throw StorageError("data folder " + folder.string() + " is not writable: " + SystemError(errno));
    }
}

void PrepareDatabaseFile(const std::filesystem::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) == 0) {
        if (status.st_size == 0) throw StorageError("database " + file.string() + " is damaged: the file is empty");
        return;
    }
    if (errno != ENOENT) throw StorageError("cannot open database " + file.string() + ": " + SystemError(errno));
    CreateDataFolder(file.parent_path());
    std::filesystem::path made = file;
    // The process id keeps two processes from building the same temporary file, and staying in the
    // target's folder keeps link() within one file system.
    made += ".new-" + std::to_string(::getpid());
    WriteEmptyDatabase(made);
    // Another process may have made the same database meanwhile: then its file is the one.
    const int linked = ::link(made.c_str(), file.c_str());
    // Saved at once, because the unlink may overwrite errno.
    const int error = errno;
    ::unlink(made.c_str());
    if (linked != 0 && error != EEXIST) {
        throw StorageError("cannot create database " + file.string() + ": " + SystemError(error));
    }
}

}  // namespace velta::storage
