// Window-system and widget wrappers that the register, estimate and network modules use beside
// the common ones of velta/controls.h. Where a frame may be given, null addresses the current form.
#pragma once

#include <cstdint>

#include "velta/widgets.h"

namespace velta::rt {

// Operation 41 of the widget's interface E, when the widget offers it.
void WidgetIfE_Slot41(const Widget& widget, int value);
// Operation 4 of the widget's interface F; 1 when the widget offered it, else 0.
int WidgetIfF_Slot4(const Widget& widget, int value);
// The control shows its value anew (window operation 24); the window system's answer.
int XSetCtlValue(MeroBFrame* frame, uint32_t control);
// The active control of the form (window operation 242).
uint32_t XActiveCtl(MeroBFrame* frame);

}  // namespace velta::rt
