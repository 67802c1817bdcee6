// Text fields a host procedure reads a key from or answers a text in.
#pragma once

#include <string>
#include <string_view>

#include "velta/abi/fd.h"

namespace velta::host {

// The field's text without trailing blanks; empty for no field or one that is not a text.
std::string ReadTextField(const MeroFD* field);
// The text into the field, cut to its width; false for no field or one that is not a text.
bool WriteTextField(MeroFD* field, std::string_view text);

}  // namespace velta::host
