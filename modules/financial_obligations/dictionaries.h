// The link-picture dictionaries that Brasko links at start-up, in link order, null-terminated.
#pragma once

#include "velta/abi/fd.h"

namespace velta::brasko {

extern PIC* const g_linkedDictionaries[];

}  // namespace velta::brasko
