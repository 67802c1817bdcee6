// The procedure of Ardelin, the register of legal commitments, that other modules call by name.
#pragma once

#include <cstdint>

#include "velta/proc.h"

namespace velta::decl::ardelin {

// The modal selection of a legal commitment: its record id (also through `record` when that is
// not null), or 0 when the user cancelled (then `record` is untouched).
VELTA_PROCEDURE(Ardelin, f_RubRecSel_, int32_t(int32_t* record));

}  // namespace velta::decl::ardelin
