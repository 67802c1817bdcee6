// Stand-ins for the neighbours of the obligation modules that are not built yet, registered in the
// host's linker under their module names: BELTRO's accounts and the selection dialogs of BELTRO,
// TIRNAK and SARVIN, all read from the firm's database. They belong to the demo: they go when the
// modules they stand in for are built.
#pragma once

#include "core/host.h"

namespace velta::standins {

void RegisterNeighbours(host::Host& host);

}  // namespace velta::standins
