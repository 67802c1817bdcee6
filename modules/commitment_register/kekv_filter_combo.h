// The KEKV filter combos of the register's pages: GRIBAL's KEKV dictionary over a pair of controls.
#pragma once

#include <cstdint>

namespace velta::ardelin {

// The dictionary's two mode words, which it keeps between the page's openings.
using KekvFilterMode = uint32_t[2];

// The code control shows, and its edit chooses, the KEKV record kept in `filter` (0: none).
void AttachKekvFilterCombo(uint32_t codeControl, uint32_t nameControl, KekvFilterMode& mode, int32_t* filter);

}  // namespace velta::ardelin
