// The link-picture dictionaries that Ardelin links at start-up, in link order, null-terminated.
#pragma once

#include "velta/abi/fd.h"

namespace velta::ardelin {

extern PIC* const g_linkedDictionaries[];

}  // namespace velta::ardelin
