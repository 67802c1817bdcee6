// The editor of one line of an analytics distribution, "FIN\wFinAnlEdit", and the callbacks
// through which the card engine walks and updates the distribution (TFinAnl) and its tree.
#pragma once

#include <cstdint>

#include "velta/abi/procs/hadrel.h"

namespace velta::obligations {

// Runs the card form; 1 when it ended with OK after the engine reported a change, else 0.
int f_RunAnlForm(decl::hadrel::AnlWalk walk, uint8_t treeMode);

// The engine's access to TFinAnl and SysVFAnlT.
int64_t FinAnlCardWalk(decl::hadrel::AnlEditState* context, int request);

// The card list's events: 42 and 43 answer 0, the others go to the engine.
int64_t FinAnlListEvent(decl::hadrel::AnlEditState* context, int event, intptr_t argument);

}  // namespace velta::obligations
