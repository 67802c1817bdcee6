// How the budget windows run their forms and talk to the window system about their own frame.
#pragma once

#include <cstdint>

#include "velta/abi/forms.h"

namespace velta::budget {

// The extended run of the frame's own handler under the module object of the holder; 60423 and nothing
// run without a frame, else the window system's end code (60417 for OK).
int XRunFormEx(MeroBFrame* frame, IMeroModule** holder);
// Mode 1 the extended run, any other mode the plain modal run, both under the module's object.
int XRunFormByMode(MeroBFrame* frame, int mode);
// The code goes to the window system's default handling of the frame: 60417 and 60423 end the running
// form with that code, other codes do nothing.
void IMeroWindow_EndFrame(MeroBFrame* frame, int code);
// Binds the control of the frame's form to the field.
void IMeroWindow_SetCtlData(MeroBFrame* frame, uint32_t control, MeroFD* field);

}  // namespace velta::budget
