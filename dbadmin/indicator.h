// The window system's progress indicator, reached by name: the run time's own counts its openings
// in a module's exit checks, which a plain library has not.
#pragma once

#include <cstdint>

namespace velta::penrook {

// Opens the indicator with the title over `count` steps; the caller closes it.
void OpenIndicator(const char* title, int32_t count);
void MoveIndicator(int32_t position);
void CloseIndicator();

}  // namespace velta::penrook
