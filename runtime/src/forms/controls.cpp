// The window-system wrappers: one call each on the module's window system.
#include "velta/controls.h"

#include "velta/module.h"

namespace velta::rt {

namespace {

constexpr int kSendOption = 4;

}  // namespace

// The wrappers in this group use g_meroWindow without testing it, so it must be set before the
// first of them is called.
void XRefreshForm(MeroBFrame* frame) { g_meroWindow->RefreshForm(frame); }
uint8_t XAcceptInput(MeroBFrame* frame) { return g_meroWindow->AcceptInput(frame); }
void XRefreshCtl(MeroBFrame* frame, uint32_t control) { g_meroWindow->RefreshControl(frame, control); }
void XRedrawCtl(MeroBFrame* frame, uint32_t control) { g_meroWindow->RedrawControl(frame, control); }
MeroBFrame* XCurFrame() { return g_meroWindow->CurrentFrame(); }
uint32_t XFocusCtl() { return g_meroWindow->FocusControl(); }
// The argument of the window system's call is fixed at 0 and callers cannot choose it.
uint32_t XCurGrid() { return g_meroWindow->CurrentGrid(0); }
void XBindGrid(MeroBFrame* frame, uint32_t grid, TableDescr* table) { g_meroWindow->BindGrid(frame, grid, table); }
TableDescr* XCtlBase(MeroBFrame* frame, uint32_t control) { return g_meroWindow->ControlBase(frame, control); }
MeroFD* XCtlFD(MeroBFrame* frame, uint32_t control) { return g_meroWindow->ControlFD(frame, control); }

// Reduces the flag to 0 or 1, so a flag of 2 arrives as 1. The source position passed on is the
// one in this function, not the caller's.
void XSetCtlEnabled(MeroBFrame* frame, uint32_t control, int flag) {
    g_meroWindow->EnableControl(frame, control, flag ? 1 : 0, VELTA_SOURCE_FILE, __LINE__);
}

// The first argument is fixed at 0; callers choose just the parameter and its value.
void XSetCtlParam(int parameter, intptr_t value) { g_meroWindow->SetCtlParam(0, parameter, value); }
int XIsChecked(MeroBFrame* frame, uint32_t control) { return g_meroWindow->IsChecked(frame, control); }

// Differs from XSetCtlEnabled in two ways: the flag goes through unchanged, so 2 arrives as 2, and
// the source position is the caller's.
void XEnableCtlPrm(MeroBFrame* frame, uint32_t control, int flag, const char* file, int line) {
    g_meroWindow->EnableControl(frame, control, flag, file, line);
}

// Acts on the page through the same operation that enables a control, with the page number in the
// control's place. The unnamed parameter keeps its position in the signature but is not used.
void XSetCtlStateBm(MeroBFrame* frame, uint32_t, uint32_t page, int flag) {
    g_meroWindow->EnableControl(frame, page, flag, VELTA_SOURCE_FILE, __LINE__);
}

// Passes the flag unchanged along with the caller's source position, as XEnableCtlPrm does, but to
// the operation that shows a control.
void XShowCtlPrm(MeroBFrame* frame, uint32_t control, int flag, const char* file, int line) {
    g_meroWindow->ShowControl(frame, control, flag, file, line);
}

void XSendCmd(int code) { g_meroWindow->SendCommand(code); }
// Goes to a separate operation of the window system, not to SendCommand with an extra argument,
// and the option is the same for every caller.
void XSendCmdEx(int code) { g_meroWindow->SendCommandEx(code, kSendOption); }
void XPostCmd(int code) { g_meroWindow->PostCommand(code); }
int XWndQuery70(int value) { return g_meroWindow->Query70(value); }
uint8_t XWndOp336(MeroFD* field, intptr_t value) { return g_meroWindow->Op336(field, value); }
void XCtlCommand(int command, MeroBFrame* frame, uint32_t control) {
    g_meroWindow->CtlCommand(command, frame, control);
}
void XWndOp27(MeroBFrame* frame, uint32_t control) { g_meroWindow->Op27(frame, control); }

// Adds the module pointer as it stands at the moment of the call, so g_meroModule should be set
// before pages are bound.
void XBindFramePage(uint32_t page, MeroBFrame* frame) { g_meroWindow->BindFramePage(page, frame, g_meroModule); }

Kavune::TObject* XGridControl(MeroBFrame* frame, uint32_t grid) { return g_meroWindow->GridControl(frame, grid); }
int XCanClose(MeroBFrame* frame, int result) { return g_meroWindow->CanClose(frame, result); }
uintptr_t XFrameHwnd(MeroBFrame* frame) { return g_meroWindow->FrameHwnd(frame); }

// Turns the window system's 0 for success into 1, so the result can be used directly as a
// condition. BaseWidget::Resolve relies on this to tell a found interface from none.
int XResolveObj(uintptr_t key, const Guid& iid, void** out) {
    return g_meroWindow->ResolveObject(key, iid, out) == 0 ? 1 : 0;
}

}  // namespace velta::rt
