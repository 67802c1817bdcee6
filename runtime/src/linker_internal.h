// The linker entries the frame uses; modules call through proxies instead.
#pragma once

#include <cstdint>

#include "velta/abi/records.h"

namespace velta::rt {

int XLinkRegisterModule(const ModuleExports* exports);
int XLinkUnregisterModule(const char* code);
uint32_t LinkerFlags();

}  // namespace velta::rt
