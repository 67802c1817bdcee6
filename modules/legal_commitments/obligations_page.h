// The financial-obligations page of the commitment form: creating, editing, copying and deleting
// the commitment's financial obligations through the obligation editor, called by name.
#pragma once

#include <cstdint>

namespace velta::savrel {

// UobFinPageProc: 1 only when creating stopped because the commitment may not get an obligation.
int32_t UobFinPageProc(int event, intptr_t argument);

}  // namespace velta::savrel
