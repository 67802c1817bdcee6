// Widget interfaces are resolved for each call: a widget whose control is gone offers none.
#include "velta/window_helpers.h"

#include "velta/module.h"

namespace velta::rt {

namespace {

// The cast is unchecked, so the identifier must be the one that belongs to the interface type.
// Null means the widget does not offer it.
template <class Interface>
Interface* Offered(const Widget& widget, const Guid& iid) {
    return static_cast<Interface*>(widget.Resolve(iid));
}

}  // namespace

// Does nothing when the interface is not offered, and the caller is not told.
void WidgetIfE_Slot41(const Widget& widget, int value) {
    if (auto* e = Offered<Kavune::IWidgetIfE>(widget, Kavune::IID_WidgetIfE)) e->Op41(value);
}

// The result tells whether the interface was there, not what the call on it achieved.
int WidgetIfF_Slot4(const Widget& widget, int value) {
    auto* f = Offered<Kavune::IWidgetIfF>(widget, Kavune::IID_WidgetIfF);
    if (f == nullptr) return 0;
    f->SetScreenForm(value);
    return 1;
}

// Here 0 has two meanings: the interface is not offered, or the call itself answered 0. The next
// two functions share this.
int WidgetIfA_Slot47(const Widget& widget, int flag) {
    auto* a = Offered<Kavune::IWidgetIfA>(widget, Kavune::IID_WidgetIfA);
    return a != nullptr ? a->RedrawTotalRow(flag) : 0;
}

int WidgetIfB_Slot4(const Widget& widget, int flag) {
    auto* b = Offered<Kavune::IWidgetIfB>(widget, Kavune::IID_WidgetIfB);
    return b != nullptr ? b->Op4(flag) : 0;
}

int WidgetIfC_ShowColumn(const Widget& widget, uint32_t column, int flag) {
    auto* c = Offered<Kavune::IWidgetIfC>(widget, Kavune::IID_WidgetIfC);
    return c != nullptr ? c->ShowColumn(column, flag) : 0;
}

const Guid& GetIID_WidgetIfD() { return Kavune::IID_WidgetIfD; }

// From here on the calls go straight to g_meroWindow, which must already be set.
int XSetCtlValue(MeroBFrame* frame, uint32_t control) { return g_meroWindow->SetCtlValue(frame, control); }
uint32_t XActiveCtl(MeroBFrame* frame) { return g_meroWindow->ActiveControl(frame); }
int XLastKey() { return g_meroWindow->LastKey(); }

uint8_t XShowCtlError(MeroBFrame* frame, uint32_t control, const char* text) {
    return g_meroWindow->ShowCtlError(frame, control, text);
}

int XSendToCtl(MeroBFrame* frame, uint32_t control, int command, intptr_t parameter) {
    return g_meroWindow->SendToControl(frame, control, command, parameter);
}

// Tries the control's own object first and, if it has the column, sets the descriptor there and
// answers 1. When the object or the column is missing, a second lookup finds an object that takes
// the column number itself, and its answer is returned. With neither object the result is 0.
int XSetColumnFD(MeroBFrame* frame, uint32_t control, uint32_t column, MeroFD* fd) {
    if (Kavune::TObject* object = g_meroWindow->ControlObject(frame, control))
        if (Kavune::TColumn* found = object->Column(column)) {
            found->SetFD(fd);
            return 1;
        }
    // This lookup takes the control before the frame, the reverse of the first one.
    Kavune::TObject* found = g_meroWindow->FindControlObject(control, frame);
    return found != nullptr ? found->SetColumn(column, fd) : 0;
}

// Follows the same two steps as XSetColumnFD, but starts from the grid control and sets the
// descriptor of the column's total instead of the column's own.
int SetFrameColumnValue(MeroBFrame* frame, uint32_t control, uint32_t column, MeroFD* fd) {
    if (Kavune::TObject* grid = g_meroWindow->GridControl(frame, control))
        if (Kavune::TColumn* found = grid->Column(column)) {
            found->SetTotalFD(fd);
            return 1;
        }
    Kavune::TObject* found = g_meroWindow->FindControlObject(control, frame);
    return found != nullptr ? found->SetColumnTotal(column, fd) : 0;
}

}  // namespace velta::rt

namespace velta {

// A null frame stands for the frame the method is called on.
void MeroBFrame::RedrawCtl(MeroBFrame* frame, uint32_t control) {
    rt::g_meroWindow->RedrawControl(frame != nullptr ? frame : this, control);
}

}  // namespace velta
