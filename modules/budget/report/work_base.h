// A workstation's named work base of the data manager, registered as the firm's SQL table.
#pragma once

#include <string>

#include "velta/abi/fd.h"

namespace velta::budget {

// The work base of that name over the shape's fields, open; null when it cannot be had.
TableDescr* OpenWorkBase(TableDescr* shape, const std::string& name);
// Closes and frees the base; nothing for null.
void FreeWorkBase(TableDescr* base);

}  // namespace velta::budget
