// The form frame itself, apart from running forms: it needs nothing of the run time, so a test
// that runs a form without a module compiles it in.
#include "velta/abi/forms.h"

namespace velta {

MeroBFrame::MeroBFrame(const char* form, IMeroModule** cell)
    : formName(form), moduleCell(cell), module(cell ? *cell : nullptr) {
    name = form;
    kind = kObjectKindFormFrame;
}

int MeroBFrame::OnEvent(int, intptr_t) { return 0; }

int MeroBFrame::Dispatch(int event, intptr_t argument, intptr_t) { return OnEvent(event, argument); }

}  // namespace velta
