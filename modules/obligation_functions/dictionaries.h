// Keltrin's link-picture dictionaries: nine on the module's chain, of which "_RUB_BAS", "_BAN_BAS"
// and "_RUB_FUN" are linked at start-up (null-terminated, in link order).
#pragma once

#include "velta/abi/fd.h"

namespace velta::keltrin {

extern PIC* const g_linkedDictionaries[];

}  // namespace velta::keltrin
