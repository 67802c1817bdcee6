// PORVEK6's document journals, as far as document modules rely on them: the user's rights per
// journal and action, and the combo over the journals (JR) of a business process and document code.
// A right is granted unless the host table JRDeny holds a row for the journal and action. The journal
// documents move to is the one queued, none (a cancel) when the queue is empty.
#pragma once

#include <cstdint>
#include <string>

#include "velta/abi/procs/porvek6.h"

namespace velta::decl::porvek6 {

// How the call log shows a journal combo block.
inline std::string CallArg(JournalComboBlock* block) {
    if (block == nullptr) return "null";
    return "journals " + std::to_string(block->process) + "/" +
           std::to_string(block->docCode != nullptr ? *block->docCode : 0);
}

}  // namespace velta::decl::porvek6

namespace velta::host {

class Host;

void RegisterJournals(Host& host);
// The next choice of a journal to move documents to answers this one.
void QueueMoveJournal(int16_t journal);

}  // namespace velta::host
