// Stand-ins for the host modules the obligation modules' basis documents need, registered in the
// host's linker under their module names: BELTRO's accounts and the selection dialogs of BELTRO,
// TIRNAK and SARVIN, all read from the firm's database. The demo's `stand-ins` step and the module
// tests register them; the host itself does not.
#pragma once

#include "core/host.h"

namespace velta::standins {

void RegisterNeighbours(host::Host& host);

}  // namespace velta::standins
