// The display scale of numeric fields.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::estimates {

// Gives each listed field (the list ends with a null) `decimals` decimals and the scaled type of its
// numeric type; a text field is reported by name and left as it is. `decimals` is an int: a byte
// before the list would be promoted.
void SetFieldScale(int decimals, ...);

}  // namespace velta::estimates
