// MALTORN's list dialog, headless: it writes the rows it offers to the transcript and takes the
// user's choice from a queue a test or scenario fills (a code; none queued closes the dialog).
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace velta::host {

class Host;

void RegisterListDialog(Host& host);
// The next list dialog chooses the row with this code; nullopt closes it without a choice.
void QueueListChoice(std::optional<std::string> code);
// The choices queued and not yet taken.
size_t QueuedListChoices();

}  // namespace velta::host
