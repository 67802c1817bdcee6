// The host's operating-system table (velta/abi/system.h), found once per module or library.
#pragma once

#include "velta/abi/system.h"

namespace velta::rt {

// Null when the process has no host.
const SystemApi* Sys();

}  // namespace velta::rt
