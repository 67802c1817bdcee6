// Whether an id is marked in the host's mark sets of the register windows.
#pragma once

#include "obligation_functions/exports.h"

namespace velta::keltrin {

uint8_t UB_IsMarkedId_(int32_t commitment);
uint8_t UB_IsMarkedIdR_(int32_t id);
uint8_t FB_IsMarkedIdF_(int32_t obligation);

}  // namespace velta::keltrin
