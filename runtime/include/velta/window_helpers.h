// Window-system and widget wrappers that the register, estimate and network modules use beside
// the common ones of velta/controls.h. Where a frame may be given, null addresses the current form.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"
#include "velta/controls.h"
#include "velta/widgets.h"

namespace velta::rt {

class TElementaryQuery;

// Operation 41 of the widget's interface E, when the widget offers it.
void WidgetIfE_Slot41(const Widget& widget, int value);
// Operation 4 of the widget's interface F; 1 when the widget offered it, else 0.
int WidgetIfF_Slot4(const Widget& widget, int value);
// Interface A's operation 47 (redraws a grid's total row) and interface B's operation 4; the
// interface's answer, 0 when the widget offers none.
int WidgetIfA_Slot47(const Widget& widget, int flag);
int WidgetIfB_Slot4(const Widget& widget, int flag);
// Interface C of a grid widget: shows (1) or hides (0) the column of that number; the interface's
// answer, 0 when the widget offers none.
int WidgetIfC_ShowColumn(const Widget& widget, uint32_t column, int flag);
// The identifier of the window library's column-caption interface (Kavune::IWidgetIfD).
const Guid& GetIID_WidgetIfD();

// The control shows its value anew (window operation 24); the window system's answer.
int XSetCtlValue(MeroBFrame* frame, uint32_t control);
// The active control of the form (window operation 242).
uint32_t XActiveCtl(MeroBFrame* frame);
// The last key the user pressed (27 Esc); reading takes it.
int XLastKey();
// The window system's show-control operation with the flag as given (XShowCtl makes it 0 or 1).
inline void XShowCtlRaw(MeroBFrame* frame, uint32_t control, int flag, const char* file, int line) {
    XShowCtlPrm(frame, control, flag, file, line);
}
// A validation message at a control of the form; the window system's answer.
uint8_t XShowCtlError(MeroBFrame* frame, uint32_t control, const char* text);
// A command with its parameter to a control of the frame's form; the form's answer.
int XSendToCtl(MeroBFrame* frame, uint32_t control, int command, intptr_t parameter);
// Column `column` (from 1) of the grid shows the field: the grid of the frame's form, or else the
// control as the window system finds it in any running form. 1 when a column took the field.
int XSetColumnFD(MeroBFrame* frame, uint32_t control, uint32_t column, MeroFD* fd);
// The cell of the grid's column in its total line shows the field: through the grid of the frame's
// form (window operation 175), or else the control as the window system finds it (operation 173).
// 1 when the field was set.
int SetFrameColumnValue(MeroBFrame* frame, uint32_t control, uint32_t column, MeroFD* fd);

// The block a form hands to the window library when it attaches a combo to a control. A new block
// is all zero; the form sets what its combo needs.
struct CmbItemPrm {
    static constexpr size_t kTextChars = 50;
    using ItemProc = int (*)(int message, intptr_t item);

    TElementaryQuery* query = nullptr;  // the query that feeds the combo, where one does
    uint32_t dictionary = 0;            // the host dictionary whose items it offers, where one does
    uint8_t kind = 0;
    MeroFD* field = nullptr;  // the query's field the combo shows
    int32_t number1 = 0;      // two small numbers: the view combo sets 0 and 50
    int32_t number2 = 0;
    char texts[3][TextBytes(kTextChars)] = {};
    ItemProc itemProc = nullptr;  // filters or answers for items; none offers every item
    uint32_t trailing[2] = {};
};

}  // namespace velta::rt
