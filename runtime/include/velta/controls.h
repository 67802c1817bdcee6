// Thin wrappers of the window system's operations on the running form and its controls. Where a
// frame may be given, null addresses the current form.
#pragma once

#include <cstdint>

#include "velta/forms.h"
#include "velta/source_file.h"

namespace velta::rt {

void XRefreshForm(MeroBFrame* frame);
// Non-zero when the pending input of the current control was accepted.
uint8_t XAcceptInput(MeroBFrame* frame);
void XRefreshCtl(MeroBFrame* frame, uint32_t control);
void XRedrawCtl(MeroBFrame* frame, uint32_t control);
MeroBFrame* XCurFrame();
uint32_t XFocusCtl();
uint32_t XCurGrid();
void XBindGrid(MeroBFrame* frame, uint32_t grid, TableDescr* table);
TableDescr* XCtlBase(MeroBFrame* frame, uint32_t control);
MeroFD* XCtlFD(MeroBFrame* frame, uint32_t control);
void XSetCtlEnabled(MeroBFrame* frame, uint32_t control, int flag);
// A control parameter of the running form; offered to module code, the modules here set none.
void XSetCtlParam(int parameter, intptr_t value);
int XIsChecked(MeroBFrame* frame, uint32_t control);
void XEnableCtlPrm(MeroBFrame* frame, uint32_t control, int flag, const char* file, int line);
// A bookmark page: the bookmark control is not passed on.
void XSetCtlStateBm(MeroBFrame* frame, uint32_t bookmark, uint32_t page, int flag);
void XShowCtlPrm(MeroBFrame* frame, uint32_t control, int flag, const char* file, int line);
void XSendCmd(int code);
void XSendCmdEx(int code);
void XPostCmd(int code);
int XWndQuery70(int value);
uint8_t XWndOp336(MeroFD* field, intptr_t value);
void XCtlCommand(int command, MeroBFrame* frame, uint32_t control);
void XWndOp27(MeroBFrame* frame, uint32_t control);
// Operation 55: the frame's form as the page of the current form.
void XBindFramePage(uint32_t page, MeroBFrame* frame);
// Operation 175: the grid's window-library object, or null.
Kavune::TObject* XGridControl(MeroBFrame* frame, uint32_t grid);
// Operation 44: the frame's answer to a close request (0 blocks it); non-zero when a form has the frame.
int XCanClose(MeroBFrame* frame, int result);
// Operation 148: the native handle of the frame's window, 0 when no form has the frame.
uintptr_t XFrameHwnd(MeroBFrame* frame);
// 1 and the object in out when the window system knows the key.
int XResolveObj(uintptr_t key, const Guid& iid, void** out);

}  // namespace velta::rt

// The enable flag is taken as it is; XEnableCtlFlag normalises it to 0 or 1.
#define XEnableCtl(frame, control, flag) ::velta::rt::XEnableCtlPrm(frame, control, flag, VELTA_SOURCE_FILE, __LINE__)
#define XEnableCtlFlag(frame, control, flag) \
    ::velta::rt::XEnableCtlPrm(frame, control, (flag) ? 1 : 0, VELTA_SOURCE_FILE, __LINE__)
#define XShowCtl(frame, control, flag) \
    ::velta::rt::XShowCtlPrm(frame, control, (flag) ? 1 : 0, VELTA_SOURCE_FILE, __LINE__)
