// SELVAN's choice of a budget structure, as far as the budget register relies on it: each choice
// answers the structure a test or scenario queued, and none (0, the user's cancel) when the queue is
// empty.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velta::host {

class Host;

void RegisterStructureChoice(Host& host);
// The next choice of a budget structure answers this one.
void QueueStructureChoice(int32_t structure);
// The choices queued and not yet answered.
size_t QueuedStructureChoices();

}  // namespace velta::host
