// The change-history window "KSH/wKshHistory": a data-source grid over the audit rows, whose query
// choice is kept in the host's saved selection settings between runs.
#pragma once

#include <cstdint>

namespace velta::network {

// Runs the window; its end code.
int RunKshHistory();
int KshHistoryProc(int event, intptr_t argument);

}  // namespace velta::network
