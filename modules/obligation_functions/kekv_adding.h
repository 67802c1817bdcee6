// Adding a KEKV line from a script: to a legal commitment or a financial obligation of the
// register, or (id 0) to the one open in its editor; a KEKV the document has already gets the new
// sum instead. The current window is asked to refresh after writing.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::keltrin {

uint8_t f_UB_AddKEKV_(int32_t commitment, MeroFD* kekv, uint8_t withdrawal, MeroFD* sum, MeroFD* paid);
uint8_t f_FB_AddKEKV_(int32_t obligation, MeroFD* kekv, int32_t unused, MeroFD* sum, MeroFD* unusedField);

// The window's refresh command after a line was written.
constexpr int kLinesChanged = 351;

// The sum field's value into the line's field; no sum field gives 0.
void TakeSum(MeroFD* line, const MeroFD* sum);

}  // namespace velta::keltrin
