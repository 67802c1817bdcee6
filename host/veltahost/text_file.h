// Opening the text files veltahost reads (its configuration and scenario).
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace velta::host {

// Opens `file` for reading; false with `error` set ("cannot read <what> <file>...") when it is
// missing, unreadable or a folder.
bool OpenTextFile(const std::filesystem::path& file, const std::string& what, std::ifstream& in, std::string& error);

}  // namespace velta::host
