// Keltrin's base-document combo of a financial obligation, as far as the obligation form relies on
// it: the trade system's accounts (type 3) chosen, shown and cleared over the caller's variables.
#pragma once

#include "core/host.h"

namespace velta::standins {

void RegisterBaseDocumentCombo(host::Host& host);
// The same stand-in answering in place of Keltrin's own combo while Keltrin is loaded: for the
// obligation form's callers that load Keltrin for its KEKV combo and pick a base document from the
// stand-in's items (Keltrin's combo opens a selection form instead).
void OverrideBaseDocumentCombo(host::Host& host);

}  // namespace velta::standins
