// The module's dictionaries in the two groups that start-up links.
#pragma once

#include "velta/abi/fd.h"

namespace velta::dobrant {

// Null-terminated: linked before the user-field sets are made, and after them.
extern PIC* const g_firstDictionaries[];
extern PIC* const g_laterDictionaries[];

}  // namespace velta::dobrant
