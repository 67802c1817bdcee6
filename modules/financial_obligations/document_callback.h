// The document callback of the obligation editor: what each phase of the document service does.
#pragma once

#include <cstdint>

namespace velta::brasko {

// 1 to go on, 0 to refuse.
int RfoDocCallback(int phase, uint32_t record);
// RubRec current on the legal commitment (by key when it is not already).
void PositionCommitment(int32_t commitment);

}  // namespace velta::brasko
