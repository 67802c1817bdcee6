// The kernel's protocol, reached by name.
#pragma once

#include <string>

namespace velta::penrook {

// One protocol line through QUENTAR's s_WriteProtocol_ (nothing when it cannot be reached).
void WriteProtocol(const std::string& line);

}  // namespace velta::penrook
