// Form frames and their callback records: a module names a form resource of the host's window
// system with a static frame; the callback record routes the form's events to the module's handler.
#pragma once

#include <cstddef>
#include <cstdint>

#include "velta/abi/platform.h"

namespace velta {

// Events of a running form, the argument being the control concerned where there is one; any
// other code is a menu command or an activated control. OK, no and cancel are also a form's end
// codes (and a question box's answers, decl::maltorn::BoxAnswer).
enum FormEvent : int {
    kEventEnter = 13,
    kEventEnterAlt = 10,
    kEventEsc = 27,
    kEventMenuStates = 30100,  // refresh the states of the menu commands
    kEventOpened = 60101,
    kEventClosing = 60102,
    kEventReload = 60103,             // reload the grid
    kEventFocusEntered = 60105,       // a control got the focus
    kEventFieldChanged = 60107,       // a control's value changed
    kEventCurrentRowChanged = 60108,  // a grid's (or an outline's) current row changed
    kEventFocusLeft = 60109,          // a grid lost the focus; also kEventFocusLeftAlt
    kEventEditRequest = 60123,        // a field is about to be edited; a non-zero answer refuses
    kEventOk = 60417,                 // OK or yes
    kEventNo = 60418,
    kEventCancel = 60423,         // cancel, or no frame to run
    kEventCloseRequest = 60445,   // the user asks to close the form
    kEventDeleteRequest = 60467,  // a grid asks to delete its current row
    kEventInsertRequest = 60468,  // a grid asks to insert a row
    kEventFocusLeftAlt = 60469,
    kEventRowStyle = 60480,      // a grid draws its current row, whose style the handler may set
    kEventComboChanged = 60482,  // a combo's choice changed
    kEventBind = 60500,          // bind the controls: before 60101, and when a page is shown
    kEventRelease = 60501,       // the form or page is released
    kEventToggleMark = 60503,    // mark or unmark the current row
    kEventShown = 8894,          // the form is open: after 60101, to a form whose resource asks for it
};

// Control identifier ranges of form resources.
constexpr uint32_t kBookmarkControl = 0x1000001;
constexpr uint32_t kFirstPage = 0x2000001;
constexpr uint32_t kFirstFieldControl = 0x6000001;
constexpr uint32_t kFirstGridControl = 0x9000001;

constexpr uint8_t kObjectKindFormFrame = 11;

// The platform's object header.
struct MeroObject {
    const char* name = nullptr;
    const char* caption = nullptr;
    uint32_t reserved32 = 0;
    uint8_t kind = 0;
    uint8_t reserved[5] = {};
};

// A form frame: static, built before the module object exists, so XRunForm brings the module
// object up to date on every run.
class MeroBFrame : public MeroObject {
public:
    MeroBFrame(const char* form, IMeroModule** cell);
    MeroBFrame(const MeroBFrame&) = delete;
    MeroBFrame& operator=(const MeroBFrame&) = delete;

    // The frame's event handler; the base handles nothing.
    virtual int OnEvent(int event, intptr_t argument);
    // Passes the event to OnEvent; the third value is not passed on.
    virtual int Dispatch(int event, intptr_t argument, intptr_t third);
    // Redisplays a control of the given frame's form, or of this frame's when none is given.
    void RedrawCtl(MeroBFrame* frame, uint32_t control);

    const char* formName;
    IMeroModule** moduleCell;
    IMeroModule* module;
    uint32_t reserved2 = 0;
    uintptr_t objectReference = 0;

protected:
    ~MeroBFrame() = default;
};

using FormHandler = int (*)(int event, intptr_t argument);

enum FormCallbackKind : uint32_t { kCallbackNone = 0, kCallbackFunction = 1, kCallbackFrame = 3 };

struct CFormCallback {
    CFormCallback(FormHandler handler)
        : kind(handler ? kCallbackFunction : kCallbackNone), target(reinterpret_cast<void*>(handler)) {}
    CFormCallback(MeroBFrame* frame) : kind(frame ? kCallbackFrame : kCallbackNone), target(frame) {}

    uint32_t kind;
    void* target;  // the handler function or the frame
};

}  // namespace velta
