// The register selection form: an org unit, a date range and, for a single day, a register number.
#pragma once

#include <vector>

#include "obligation_functions/exports.h"

namespace velta::keltrin {

int f_RfoSelectInfo_(uint8_t* kind, int16_t* orgUnit, uint16_t* from, uint16_t* to, int32_t* number);
// The register selection fields, which the form's controls show.
std::vector<FdHead*> RegisterSelectionFields();

}  // namespace velta::keltrin
