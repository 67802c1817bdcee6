// The commands of the commitment form's menus and the form's own events besides its header.
#pragma once

#include <cstdint>

namespace velta::savrel {

// 1 when the command was consumed; 0 for a command the form does not know or lets pass.
int UobFormCommand(int event, intptr_t argument);

}  // namespace velta::savrel
