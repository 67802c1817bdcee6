// GRIBAL's KEKV dictionary over a pair of controls: the register's KEKV filters and the KEKV line
// dialog of a commitment.
#pragma once

#include <cstdint>

namespace velta::obligations {

// The code control shows, and its edit chooses, the KEKV record kept in `record` (0: none). The
// dictionary starts in `mode` and keeps its mode words in `modeCell` between openings.
void AttachKekvCombo(uint32_t codeControl, uint32_t nameControl, uint32_t mode, uint32_t* modeCell, int32_t* record);

}  // namespace velta::obligations
