// How PELDOR shows a field's value in what it keeps for tests: by the field's type, as the
// platform's formatter prints it.
#pragma once

#include <string>

#include "velta/abi/fd.h"

namespace velta::host {

// The field's name and value as "NAME=value"; "null" for no field.
std::string FieldText(const MeroFD* field);

}  // namespace velta::host
