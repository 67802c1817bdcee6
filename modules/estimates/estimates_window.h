// The list procedure of the estimates window: its estimate grid and the change grid of the current
// estimate, the working period, the list mode and who may edit, copies and deletions with audit.
#pragma once

#include <cstdint>

namespace velta::estimates {

// (message, parameter) -> 1 when the message was consumed.
int ProcTervaneRevenues(int message, intptr_t parameter);

// The net code of the top-level organisation of the current site: the organisation of the site's
// parent site, or of the site itself without one; 0 when there is none.
int32_t GetKshOrgTopLevel();

}  // namespace velta::estimates
