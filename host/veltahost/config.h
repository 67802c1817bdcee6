// The host configuration file: one "key = value" a line, '#' starts a comment.
#pragma once

#include <filesystem>
#include <istream>
#include <string>

#include "core/host.h"

namespace velta::host {

// Fills `config` from the file; false with `error` set when the file cannot be read or a line
// is not understood.
bool ReadConfig(const std::filesystem::path& file, HostConfig& config, std::string& error);
// The same from a stream: `name` heads the error, relative paths are taken from `base`.
bool ParseConfig(std::istream& in, const std::string& name, const std::filesystem::path& base, HostConfig& config,
                 std::string& error);

}  // namespace velta::host
