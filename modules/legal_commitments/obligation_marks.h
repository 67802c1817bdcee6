// The marks of the commitment's financial obligations (mark list 1705): the space bar or the mark
// command toggles the current obligation's, and its row's sRubNstRd shows it.
#pragma once

namespace velta::savrel {

// Toggles the mark of the obligations list's current row; nothing without one.
void ToggleUobObligationMark();

}  // namespace velta::savrel
