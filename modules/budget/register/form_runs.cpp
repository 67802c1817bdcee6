#include "form_runs.h"

#include "velta/forms.h"
#include "velta/module.h"

namespace velta::budget {

int XRunFormEx(MeroBFrame* frame, IMeroModule** holder) {
    if (frame == nullptr) return kEventCancel;
    const CFormCallback request(frame);
    return rt::XRunFormEx(frame, &request, holder);
}

int XRunFormByMode(MeroBFrame* frame, int mode) {
    if (mode == 1) return XRunFormEx(frame, &rt::g_meroModule);
    const CFormCallback request(frame);
    return rt::XRunForm(frame, &request, &rt::g_meroModule);
}

// The window system's default handling of a frame ends its form for the two end codes and does
// nothing for the others.
void IMeroWindow_EndFrame(MeroBFrame* /*frame*/, int code) {
    if (rt::g_meroWindow != nullptr && (code == kEventOk || code == kEventCancel)) rt::g_meroWindow->EndForm(code);
}

void IMeroWindow_SetCtlData(MeroBFrame* frame, uint32_t control, MeroFD* field) {
    if (rt::g_meroWindow != nullptr) rt::g_meroWindow->BindControl(frame, control, field);
}

}  // namespace velta::budget
