// The dictionary list "FIN\wKshDict" from which the organisation form adds executor, programme-code
// and KDB links, and where executors are added, edited and deleted with "FIN\wKshDictEdt".
#pragma once

#include <cstdint>

#include "organisation_links.h"

namespace velta::network {

// Runs the list for the kind. On OK the marked rows (the current one when none is marked) that are
// not yet links of the kind in the workstation's working list become new ones (operation 1);
// true on OK.
bool RunDictionaryList(LinkKind kind);

// The list's handler.
int KshDictProc(int event, intptr_t argument);

// The executor editor over g_kshKvv; true when OK passed its code check.
bool RunExecutorEditor(bool isNew);

}  // namespace velta::network
