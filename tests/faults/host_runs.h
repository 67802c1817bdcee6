// veltahost run in a folder of its own on the data under it, as a station would run it: the fault
// runs and the two-station cases start it this way.
#pragma once

#include <filesystem>
#include <string>

#include "storage/catalogue.h"

namespace velta::faults {

// The step a scenario marks its operation with: writes are counted from its echo on.
constexpr const char* kOperationMark = "the operation";

std::string ReadText(const std::filesystem::path& path);
void WriteText(const std::filesystem::path& path, const std::string& text);

struct Outcome {
    bool killed = false;
    int exitCode = 0;
    std::string transcript;
};

// veltahost in the folder on its data, its transcript kept; `settings` are configuration lines beyond
// the folders, `fault` is VELTA_WRITE_FAULT ("" none).
Outcome RunHost(const std::string& settings, const std::filesystem::path& folder, const std::filesystem::path& scenario,
                const std::string& fault);

// The catalogue of the folder's data, as veltahost sees it (firm 1).
storage::CatalogueConfig DataOf(const std::filesystem::path& folder);

}  // namespace velta::faults
