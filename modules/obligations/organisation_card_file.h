// The analytic card file an organisation keeps, as LANTEM reads its parameters.
#pragma once

#include <cstdint>

namespace velta::obligations {

// The organisation's analytic card file (Uno60_AnlCrd); 0 for none or no organisation.
int16_t OrganisationCardFile(int16_t organisation);

}  // namespace velta::obligations
