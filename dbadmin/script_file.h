// The kernel's script runner, reached by name.
#pragma once

#include <cstdint>

namespace velta::penrook {

// MALTORN's s_SQL_ExecuteScriptFile_, resolved at its first call; 0 when it cannot be resolved or
// throws.
uint8_t ExecuteScriptFile(const char* path);

}  // namespace velta::penrook
