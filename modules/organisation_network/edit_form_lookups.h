// The edit form's lists and look-ups beside the region and treasury: the level list, the
// counterparty and KVK look-ups and the site's code and name shown for the pending buffer's site.
#pragma once

#include <cstdint>
#include <vector>

#include "velta/abi/fd.h"

namespace velta::network {

// Attaches the level list (control 5), the counterparty look-up (controls 14 and 15) and the KVK
// look-up (controls 16 and 17).
void AttachEditFormLookups();
// Shows the site's code and name (controls 12 and 13); site 0 empties them.
void ShowSite(int32_t site);
// The form variables the edit form binds by name, for the module's dictionary.
std::vector<FdHead*> EditFormFields();

}  // namespace velta::network
