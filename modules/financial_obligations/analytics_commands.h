// The analytics page of the obligation form: its commands on the tree of cards (grid 0x9000003)
// and the display of the current row.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::brasko {

// The page's handler; always 0.
int AnlPageProc(int event, intptr_t argument);

// The display fields of the current tree row and the style of its row.
void ShowAnlRow();

}  // namespace velta::brasko
