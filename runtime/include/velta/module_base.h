// Tables (bases) of other modules, found by the module's name through the environment.
#pragma once

#include "velta/abi/fd.h"

namespace velta::rt {

// The base of that name of the module of that name (without regard to case), or null.
TableDescr* XFindModuleBase(const char* moduleName, const char* baseName);

}  // namespace velta::rt
