// Running form frames from a module: the run time's calls of the window system.
#pragma once

#include <cstddef>

#include "velta/abi/forms.h"

namespace velta {

namespace rt {

// The form's end code; 60423 without calling the window system when there is no frame.
int XRunForm(MeroBFrame* frame, const CFormCallback* callback, IMeroModule** moduleCell);
int XRunFormEx(MeroBFrame* frame, const CFormCallback* callback, IMeroModule** moduleCell);
// Ends the running form with the code; the second value is not passed on.
void XEndForm(int code, int reserved = 0);
// At most 259 characters, translated when the interface language is Ukrainian.
void XSetCaption(MeroBFrame* frame, const char* text);

constexpr size_t kCaptionChars = 259;

}  // namespace rt
}  // namespace velta
