// The host configuration file: one "key = value" a line, '#' starts a comment.
#pragma once

#include <filesystem>
#include <string>

#include "core/host.h"

namespace velta::host {

// Fills `config` from the file; false with `error` set when the file cannot be read or a line
// is not understood.
bool ReadConfig(const std::filesystem::path& file, HostConfig& config, std::string& error);

}  // namespace velta::host
