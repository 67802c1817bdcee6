// The detail windows' menu states: a disabling or hiding flag marks an item whose condition fails,
// a check mark one whose condition holds.
#pragma once

#include <cstdint>

namespace velta::estimates {

// Sets or clears `flag` (decl::kavune::MenuFlag) of the item by whether its condition holds.
void SetMenuItemFlag(int menu, int item, uint32_t flag, bool holds);

}  // namespace velta::estimates
