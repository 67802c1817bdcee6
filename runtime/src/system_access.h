// The host's operating-system table, found once per module.
#pragma once

#include "velta/abi/system.h"

namespace velta::rt {

// Null when the process has no host.
const SystemApi* Sys();

}  // namespace velta::rt
