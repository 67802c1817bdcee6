// The obligation form's own events: opening and closing, field exits and its commands.
#pragma once

#include <cstdint>

namespace velta::brasko {

// 1 when the event is consumed.
int RfoFormEvent(int event, intptr_t argument);

}  // namespace velta::brasko
