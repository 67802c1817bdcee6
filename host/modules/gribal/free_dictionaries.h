// GRIBAL's free dictionaries (host table SprF: entries of numbered dictionaries with their texts),
// as far as document modules rely on them: reading an entry's text into a text block, and the
// user's pick of an entry, GRIBAL's into a text block and QUENTAR's into a text field (scripted: each
// pick a test or scenario queued, none when the queue is empty).
#pragma once

#include <cstdint>

namespace velta::host {

class Host;

void RegisterFreeDictionaries(Host& host);
// The next pick of a free dictionary chooses this entry.
void QueueFreeDictionaryChoice(int32_t entry);

}  // namespace velta::host
