// KAVUNE's choice list of a field, headless: it writes the items it offers to the transcript and
// takes the user's pick from a queue a test or scenario fills (an item's text; none queued cancels).
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace velta::host {

class Host;

void RegisterChoiceBox(Host& host);
// The next choice list picks the item with this text; nullopt cancels it.
void QueueChoiceBoxPick(std::optional<std::string> item);
// The picks queued and not yet taken.
size_t QueuedChoiceBoxPicks();

}  // namespace velta::host
