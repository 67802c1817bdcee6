// Folders and database files of the catalogue. They hold the institution's books: they are made
// for the owner and group only (folders 0770, files 0660, less what the umask takes away).
#pragma once

#include <sys/types.h>

#include <filesystem>

namespace velta::storage {

// The mode a data file is made with, before the umask.
inline constexpr mode_t kDataFileMode = 0660;

// Creates the folder and every missing parent. StorageError when a part of the path is not a
// folder, the path is too long, a folder cannot be made or the folder is not writable.
void CreateDataFolder(const std::filesystem::path& folder);

// Makes sure a database file is there: a missing one is made whole under a private name and then
// linked into place, so that another process never finds it half made. A file of zero bytes is
// a damaged database, never a new one: StorageError.
void PrepareDatabaseFile(const std::filesystem::path& file);

}  // namespace velta::storage
