// Widget interfaces are resolved for each call: a widget whose control is gone offers none.
#include "velta/window_helpers.h"

#include "velta/module.h"

namespace velta::rt {

namespace {

template <class Interface>
Interface* Offered(const Widget& widget, const Guid& iid) {
    return static_cast<Interface*>(widget.Resolve(iid));
}

}  // namespace

void WidgetIfE_Slot41(const Widget& widget, int value) {
    if (auto* e = Offered<Kavune::IWidgetIfE>(widget, Kavune::IID_WidgetIfE)) e->Op41(value);
}

int WidgetIfF_Slot4(const Widget& widget, int value) {
    auto* f = Offered<Kavune::IWidgetIfF>(widget, Kavune::IID_WidgetIfF);
    if (f == nullptr) return 0;
    f->Op4(value);
    return 1;
}

int XSetCtlValue(MeroBFrame* frame, uint32_t control) { return g_meroWindow->SetCtlValue(frame, control); }
uint32_t XActiveCtl(MeroBFrame* frame) { return g_meroWindow->ActiveControl(frame); }

}  // namespace velta::rt
