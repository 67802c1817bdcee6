// Windows paths of the installation on this file system: "\" joins become "/", and a component
// that does not exist as written is found without case ("Dos\root.dsn" finds DOS/ROOT.DSN).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velta::penrook {

// The longest path, terminator included, that the platform's path buffers take.
inline constexpr size_t kLongestPath = 260;

// The path with each existing component found; components that exist in no case stay as written.
std::filesystem::path ResolvePath(std::string_view path);
// The files of the folder part whose names match the last component's pattern ("*.dt" matches
// MDBASES.DT), in name order.
std::vector<std::filesystem::path> MatchFiles(std::string_view pattern);

// The user's private folder, which stands for the Windows temporary path: "velta-<uid>" under
// $TMPDIR or /tmp, a directory of the user's own, closed to others. When that name is taken by
// anything else, another folder is made; empty when none can be.
std::filesystem::path PrivateFolder();

// A firm's folder and DSN file name: "FIRM_" and the firm's number of at least three digits.
std::string FirmFolder(unsigned firm);

}  // namespace velta::penrook
