// GANDUR's deletion of a flow document, as far as the distributions rely on it: a document a test or
// scenario marked posted is refused, any other's FinFlow row goes.
#pragma once

#include <cstdint>

namespace velta::host {

class Host;

void RegisterFlowDeletion(Host& host);
// The flow document has postings in the ledger: its deletion is refused.
void MarkFlowPosted(int32_t flow);
void UnmarkFlowsPosted();

}  // namespace velta::host
