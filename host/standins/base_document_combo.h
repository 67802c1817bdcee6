// Keltrin's base-document combo of a financial obligation, as far as the obligation form relies on
// it: the trade system's accounts (type 3) chosen, shown and cleared over the caller's variables.
#pragma once

#include "core/host.h"

namespace velta::standins {

void RegisterBaseDocumentCombo(host::Host& host);

}  // namespace velta::standins
