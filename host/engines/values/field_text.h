// How the host's stand-ins show a field's value in what they keep for tests: by the field's type, as
// the platform's formatter prints it.
#pragma once

#include <string>

#include "velta/abi/fd.h"

namespace velta::values {

// The field's name and value as "NAME=value"; "null" for no field.
std::string FieldText(const MeroFD* field);

}  // namespace velta::values
