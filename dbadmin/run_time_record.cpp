// The record by which the run time's messages and import records name this library. The library
// has no module record of the host's: this one is never handed out.
#include "velta/abi/records.h"

namespace velta::rt {

ModuleDescriptor g_moduleRecord = {nullptr, "Penrook", "Penrook", "Penrook", {}};

}  // namespace velta::rt
