// PORVEK6's document journals, as far as document modules rely on them: the user's rights per
// journal and action, and the combo over the journals (JR) of a business process and document code.
// A right is granted unless the host table JRDeny holds a row for the journal and action.
#pragma once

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

}  // namespace velta::host
