// The analytics page of the obligation form: its commands on the tree of cards (grid 0x9000003)
// and the display of the current row.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::brasko {

// The page's handler; always 0.
int AnlPageProc(int event, intptr_t argument);

// Every field of the source into the target's field of the same name (the first, in the
// platform's collation); fields without a namesake are skipped. Always 1.
int CopyFieldsByName(TableDescr* target, TableDescr* source);

// The display fields of the current tree row.
void ShowAnlRow();

}  // namespace velta::brasko
