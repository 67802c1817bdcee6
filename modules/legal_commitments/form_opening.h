// The opening of the commitment form: its header from the commitment, the basis-document combos,
// the user's rights, the caption and the preparation of a copy.
#pragma once

namespace velta::savrel {

void OpenUobForm();

}  // namespace velta::savrel
