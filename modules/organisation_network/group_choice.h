// The group choice "FIN\wKshGrpSel": a second outline of the groups, from the top level.
#pragma once

#include <cstdint>

namespace velta::network {

// The group the user chose (prmOrgToGrp, 0 the root); -1 when he cancelled.
int32_t ChooseGroup();

}  // namespace velta::network
