// The linker entries the frame uses; modules call through proxies instead.
#pragma once

#include <cstdint>

#include "velta/abi/records.h"
#include "velta/module.h"

namespace velta::rt {

int XLinkRegisterModule(const ModuleExports* exports);
uint32_t LinkerFlags();

}  // namespace velta::rt
