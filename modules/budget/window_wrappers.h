// The window-system operations under the budget module's own names for them, each over the run
// time's wrapper of the same operation (velta/controls.h): one road for each. The register and the
// windows call them by these names where they call them through the module; elsewhere they call the
// run time. Where a second frame may be given, it is used when it is not null. The window system is
// bound for the module's life.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "velta/controls.h"
#include "velta/window_helpers.h"

namespace velta::budget {

// Operation 1: a command to the running form.
inline void IMeroWindow_SendCommand(int code) { rt::XSendCmd(code); }
// Operations 0 and 2 (the latter with the option 4).
inline void IMeroWindow_PostCommand(int code) { rt::XPostCmd(code); }
inline void IMeroWindow_SendCommandEx(int code) { rt::XSendCmdEx(code); }
// Operations 25 and 196: the control shows its value anew, or is drawn anew.
inline void IMeroWindow_RefreshControl(MeroBFrame* frame, MeroBFrame* otherFrame, uint32_t control) {
    rt::XRefreshCtl(otherFrame != nullptr ? otherFrame : frame, control);
}
inline void IMeroWindow_RedrawControl(MeroBFrame* frame, MeroBFrame* otherFrame, uint32_t control) {
    rt::XRedrawCtl(otherFrame != nullptr ? otherFrame : frame, control);
}
// Operation 33: the control that has the focus.
inline uint32_t IMeroWindow_FocusControl() { return rt::XFocusCtl(); }
// Operation 44: the frame's answer to a request to close it; 0 blocks the close.
inline int IMeroWindow_CanClose(MeroBFrame* frame, int result) { return rt::XCanClose(frame, result); }
// Operation 51: the grid control shows the base (null: none).
inline void IMeroWindow_BindGrid(MeroBFrame* frame, uint32_t grid, TableDescr* base) {
    rt::XBindGrid(frame, grid, base);
}
// Operation 148: the native handle of the frame's window.
inline uintptr_t IMeroWindow_FrameHwnd(MeroBFrame* frame) { return rt::XFrameHwnd(frame); }
// Operation 242: the current grid.
inline uint32_t IMeroWindow_CurrentGrid() { return rt::XCurGrid(); }
// Operation 250: shows (1) or hides (0) the control; the source position is the caller's.
inline void IMeroWindow_ShowControl(MeroBFrame* frame, uint32_t control, int flag, const char* file, int line) {
    rt::XShowCtlPrm(frame, control, flag, file, line);
}
// The same with the flag as given and the position of the platform's own show-control helper.
inline void XShowControl(MeroBFrame* frame, uint32_t control, int flag) {
    constexpr int kHelperLine = 1440;
    rt::XShowCtlPrm(frame, control, flag, "..\\..\\..\\DOS\\c\\SYSLB092", kHelperLine);
}

// The grid's columns, from 1 in the order its form lists them, show the fields.
inline void BindGridColumns(MeroBFrame* frame, uint32_t grid, std::initializer_list<MeroFD*> fields) {
    uint32_t column = 0;
    for (MeroFD* field : fields) rt::XSetColumnFD(frame, grid, ++column, field);
}

}  // namespace velta::budget
