// The right to change the rows of an organisation, by the organisation's group.
#pragma once

#include <cstdint>

namespace velta::estimates {

// 1 (after telling the user) when the organisation's group does not give the user the change right;
// 0 for an organisation without a group or with the right.
uint8_t AccCompare(int32_t organisation);

}  // namespace velta::estimates
