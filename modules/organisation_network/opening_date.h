// What a new opening date of the edit form fills in: the superior code as the module's settings
// ask, and the EDRPOU expected of the first organisation of a new period.
#pragma once

namespace velta::network {

// After the user set the opening date of the pending buffer g_kshOrgEdt.
void OpeningDateChanged();

}  // namespace velta::network
