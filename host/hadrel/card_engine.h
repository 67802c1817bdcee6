// HADREL's card engine, as far as document modules rely on it: on the module's context record it
// keeps the tree of a distribution over analytic cards (the cards of the host table XANL and
// their ancestors, level by level), fills the module's tree table, and walks and updates the
// module's lines through the module's walk procedure.
#pragma once

#include <cstdint>

#include "velta/abi/procs/hadrel.h"

namespace velta::host {

class Host;

// The engine state a test looks at: the last context the engine was called with, and the node
// its tree table is on.
struct CardEngineView {
    const decl::hadrel::AnlEditState* context = nullptr;
    int64_t CurrentNode() const;
};

void RegisterCardEngine(Host& host);
const CardEngineView& CardEngine();

}  // namespace velta::host
