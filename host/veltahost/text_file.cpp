#include "text_file.h"

namespace velta::host {

bool OpenTextFile(const std::filesystem::path& file, const std::string& what, std::ifstream& in, std::string& error) {
    // A folder opens as a stream that reads nothing, which would pass for an empty file.
    std::error_code code;
    if (std::filesystem::is_directory(file, code)) {
        error = "cannot read " + what + " " + file.string() + ": it is a folder";
        return false;
    }
    in.open(file);
    if (!in) {
        error = "cannot read " + what + " " + file.string();
        return false;
    }
    return true;
}

}  // namespace velta::host
