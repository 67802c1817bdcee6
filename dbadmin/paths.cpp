/*
 * Finds files named in the Windows manner on a case-sensitive file system and supplies the names
 * of the private and firm folders. ResolvePath walks a path one component at a time through
 * FindComponent, and MatchFiles uses it for the folder part of a pattern. A folder that cannot be
 * opened counts as empty.
 */
#include "paths.h"

#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "velta/abi/ascii_case.h"

namespace velta::penrook {

namespace {

std::filesystem::path FindComponent(const std::filesystem::path& folder, const std::string& name) {
    std::error_code error;
    // The exact spelling wins; the folder is searched only when it is absent.
    if (std::filesystem::exists(folder / name, error)) return folder / name;
    // An empty folder is the start of a relative path: "." is read, but the result gets no "./" in
    // front.
    for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder, error)) {
        std::string candidate = entry.path().filename().string();
        if (ascii::SameName(candidate, name)) return folder / candidate;
    }
    return folder / name;
}

bool IsPrivateFolder(const std::string& path) {
    struct stat info {};
    // lstat does not follow a symbolic link, so a link to a directory is refused. The mask 077
    // demands that group and others have no permission bits.
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
           (info.st_mode & 077) == 0;
}

}  // namespace

std::filesystem::path ResolvePath(std::string_view path) {
    std::string text(path);
    std::replace(text.begin(), text.end(), '\\', '/');
    std::filesystem::path written(text);
    std::filesystem::path found = written.has_root_directory() ? written.root_path() : std::filesystem::path();
    for (const auto& component : written.relative_path()) {
        if (component.empty() || component == ".") continue;
        // ".." is kept rather than cancelled against the component before it, because after a
        // symbolic link the two are not the same place.
        found = component == ".." ? found / component : FindComponent(found, component.string());
    }
    return found;
}

std::vector<std::filesystem::path> MatchFiles(std::string_view pattern) {
    // "Dos\*.dt" splits into the folder "Dos" and the pattern "*.dt"; without a separator the
    // current folder is searched.
    size_t slash = pattern.find_last_of("\\/");
    std::string wanted(slash == std::string_view::npos ? pattern : pattern.substr(slash + 1));
    std::filesystem::path folder = slash == std::string_view::npos ? "." : ResolvePath(pattern.substr(0, slash));
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        if (entry.is_regular_file(error) && fnmatch(wanted.c_str(), name.c_str(), FNM_CASEFOLD) == 0) {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no defined order.
    std::sort(files.begin(), files.end());
    return files;
}

std::filesystem::path PrivateFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string root = base != nullptr && *base != '\0' ? base : "/tmp";
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    std::string own = root + "/velta-" + std::to_string(getuid());
    // Creating comes first; a name already there is accepted only if it passes IsPrivateFolder.
    if (mkdir(own.c_str(), 0700) == 0 || IsPrivateFolder(own)) return own;
    std::string other = own + "-XXXXXX";
    // mkdtemp writes the chosen letters over the six X's in place and creates the folder with mode
    // 0700.
    if (mkdtemp(other.data()) != nullptr) return other;
    return {};
}

std::string FirmFolder(unsigned firm) {
    std::string digits = std::to_string(firm);
    // 7 gives "FIRM_007" and 1234 gives "FIRM_1234"; the size test keeps the unsigned 3 - 4 from
    // wrapping round.
    return "FIRM_" + std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits;
}

}  // namespace velta::penrook
