// HADREL's card engine, as far as document modules rely on it: on the module's context record it
// keeps the tree of a distribution over analytic cards (the cards of the host table XANL and
// their ancestors, level by level), fills the module's tree table, and walks and updates the
// module's lines through the module's walk procedure.
#pragma once

namespace velta::host {

class Host;

void RegisterCardEngine(Host& host);

}  // namespace velta::host
