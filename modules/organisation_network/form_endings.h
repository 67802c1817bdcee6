// How the module's forms end on the user's way out.
#pragma once

#include "velta/abi/forms.h"
#include "velta/forms.h"

namespace velta::network {

// Esc and cancel end the form with cancel; true when the event was one of them.
inline bool EndOnCancel(int event) {
    if (event != kEventEsc && event != kEventCancel) return false;
    rt::XEndForm(kEventCancel);
    return true;
}

}  // namespace velta::network
