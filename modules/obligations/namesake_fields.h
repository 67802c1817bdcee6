// The named fields PELDOR's posting templates read: a value goes into the first linked field of its
// name and is copied into every further field of that name.
#pragma once

#include "velta/abi/fd.h"

namespace velta::obligations {

// The first linked data field of the name, or null.
MeroFD* TemplateField(const char* name);
// The field's value into every further field of its name.
void CopyToNamesakes(MeroFD* field);

}  // namespace velta::obligations
