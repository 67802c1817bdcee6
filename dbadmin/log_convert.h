// The conversion with logging: a temporary station in the user's private folder, its program files
// copied from the server's root by the copy list, and the station's starter run with a conversion
// module until it ends.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace velta::penrook {

// 0 when the module left its success marker, 1 otherwise (also when the starter did not start or
// an old marker could not be deleted).
int RunLoggedConversion(const std::string& module, const std::string& root, const std::array<uint32_t, 4>& versions);

}  // namespace velta::penrook
