// The opening of the commitment form: the attachments, its header from the commitment, the
// combos, the user's rights, the caption, the script of a new commitment and the preparation of a
// copy.
#pragma once

#include <cstdint>

namespace velta::savrel {

// The argument is the opening event's; 1 when the script refused a new commitment's opening.
int OpenUobForm(intptr_t argument);

}  // namespace velta::savrel
