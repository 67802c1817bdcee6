// The user's script where the commitment form runs it itself: at the opening of a new commitment
// and at the end of every change of a header control.
#pragma once

#include <cstdint>

namespace velta::savrel {

// Stage 1 for a new commitment, which then counts as changed; false when the script refused the
// opening, whose remaining steps are then skipped.
bool RunUobOpeningScript();
// The common end of a header change: stage 2 for the control, the basis date taken from
// sRub_DcDateTmp, where the script may set it; 1 when the script refused the change.
int EndUobHeaderChange(uint32_t control);

}  // namespace velta::savrel
