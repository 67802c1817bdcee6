// The fields of a base's record by name, as the library sets and reads the user tables' values:
// each value converted to the field's type by the platform's values.
#pragma once

#include <cstdint>
#include <string>

#include "velta/abi/fd.h"

namespace velta::penrook {

// The named field (without case); null when the base has none.
MeroFD* FieldOf(const TableDescr& base, const char* name);
// False when the base has no field of the name.
bool SetInteger(const TableDescr& base, const char* name, int64_t value);
bool SetDate(const TableDescr& base, const char* name, uint16_t date);
bool SetText(const TableDescr& base, const char* name, const std::string& text);
// The named field's value as an integer; false when the base has no field of the name.
bool ReadInteger(const TableDescr& base, const char* name, int64_t& value);

}  // namespace velta::penrook
