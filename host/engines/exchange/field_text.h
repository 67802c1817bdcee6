// A platform field's value as the text of a record's column, and back (record_file.h gives the
// forms). Numbers go as exact decimals, never through a double.
#pragma once

#include <string>

#include "layout.h"
#include "velta/abi/fd.h"

namespace velta::exchange {

// False and why when the field's value cannot be given in the column's form.
bool FieldToText(const MeroFD& field, const Column& column, std::string& out, std::string& error);
// False and why when the text is not a value of the column or does not fit the field; the field
// is then unchanged.
bool TextToField(const std::string& text, const Column& column, MeroFD& field, std::string& error);

}  // namespace velta::exchange
