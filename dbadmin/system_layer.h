// The host's operating-system table (velta/abi/system.h) when the process has a host; null in an
// installation program of its own.
#pragma once

#include "velta/abi/system.h"

namespace velta::penrook {

const SystemApi* SystemLayer();

}  // namespace velta::penrook
