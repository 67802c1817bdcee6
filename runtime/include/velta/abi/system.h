// The operating-system services a module uses where the original used the system's own: loaded
// images and their exports, in-process object creation, message boxes, the thread's last error,
// process termination, file versions, the workstation's clock and the registry. The host provides them as one
// table, found at run time under the symbol "VeltaSystem"; a module links nothing of the host.
#pragma once

#include <cstdint>

#include "velta/abi/com.h"

namespace velta {

struct FileVersion {
    uint16_t major = 0;
    uint16_t minor = 0;
    uint16_t build = 0;
    uint16_t revision = 0;
};

// A moment of the clock, as the system's time records hold it.
struct SystemTime {
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t dayOfWeek = 0;  // 0 Sunday
    uint16_t day = 0;
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint16_t milliseconds = 0;
};

// Windows are opaque handles of the system layer. Messages of the dialogs and controls it runs:
enum WindowMessage : uint32_t {
    kWmSetText = 0x000C,
    kWmInitDialog = 0x0110,
    kWmCommand = 0x0111,  // wParam: the control's identifier
    kWmUser = 0x0400,
    kPbmSetRange = 0x0401,  // lParam: the low word the minimum, the high word the maximum
    kPbmSetPos = 0x0402,    // wParam: the position
};
// Buttons every dialog template names this way.
enum DialogButton : int { kIdOk = 1, kIdCancel = 2 };
// A dialog's procedure: non-zero when it handled the message.
using DialogProc = intptr_t (*)(void* dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);
// A window of the enumerations; false stops them.
using WindowVisitor = bool (*)(void* window, intptr_t param);
// A timer's procedure, with the timer's identifier.
using TimerProc = void (*)(uintptr_t timer);

enum MessageBoxFlags : uint32_t { kBoxOk = 0x0, kBoxYesNo = 0x4, kBoxIconError = 0x10, kBoxIconWarning = 0x30 };
// The button a question box was closed with.
enum MessageBoxAnswer : int { kBoxAnswerYes = 6, kBoxAnswerNo = 7 };

struct SystemApi {
    // Image handles: a loaded image found by its base name (case-insensitive, ending ignored),
    // a library loaded by path, an export of an image, the path of an image (null: the executable).
    void* (*GetModuleHandle)(const char* name);
    void* (*LoadLibrary)(const char* path);
    void (*FreeLibrary)(void* image);
    void* (*GetProcAddress)(void* image, const char* name);
    const char* (*GetModuleFileName)(void* image);
    // In-process object creation from the registered platform classes.
    HRESULT (*CoCreateInstance)(const Guid& clsid, const Guid& iid, void** out);
    // Answers the button chosen; a kBoxYesNo box takes the host's next queued answer.
    int (*MessageBox)(const char* text, const char* title, uint32_t flags);
    void (*SetLastError)(uint32_t code);
    uint32_t (*GetLastError)();
    // Ends the process with the code; never returns.
    void (*ExitProcess)(int code);
    // The version a file carries; false when it carries none.
    bool (*GetFileVersion)(const char* path, FileVersion* out);
    // The workstation's clock in UTC.
    void (*GetSystemTime)(SystemTime* out);
    // Raises a 32-bit counter of the current user's registry (key "SOFTWARE\\VELTA\\RPC_MANAGER",
    // name "PORTSRV") under an exclusive lock of the store: `value` is what was stored, `base` when
    // the counter was missing; false when nothing could be stored.
    bool (*RaiseUserCounter)(const char* key, const char* name, uint32_t base, uint32_t* value);
    // A text value of the machine's registry into `out` of `size` bytes (cut there); false when the
    // key or the value is missing.
    bool (*ReadMachineValue)(const char* key, const char* name, char* out, uint32_t size);

    // Runs a dialog of the system layer's templates modally on the calling thread, owned by `owner`
    // (null: none): its procedure gets kWmInitDialog with `param`, then every message sent or posted
    // to the dialog from any thread, until EndDialog; answers the end code, -1 for an unknown template.
    intptr_t (*DialogBoxParam)(void* instance, int templateId, void* owner, DialogProc procedure, intptr_t param);
    bool (*EndDialog)(void* dialog, intptr_t result);
    // A control of a dialog by its identifier; null when it has none.
    void* (*GetDlgItem)(void* dialog, int control);
    // Sent: handled before the call returns (on the dialog's thread); posted: queued for it. A window
    // that is gone answers 0 and takes nothing.
    intptr_t (*SendMessage)(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    bool (*PostMessage)(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    bool (*SetWindowText)(void* window, const char* text);
    // The text cut to size - 1 bytes; answers its length.
    int (*GetWindowText)(void* window, char* out, int size);
    bool (*EnableWindow)(void* window, bool enable);
    void* (*SetFocus)(void* window);
    // The top-level windows of the desktop, and the descendants of a window, in creation order.
    bool (*EnumWindows)(WindowVisitor visitor, intptr_t param);
    bool (*EnumChildWindows)(void* parent, WindowVisitor visitor, intptr_t param);
    int (*GetClassName)(void* window, char* out, int size);
    // The identifier of the process that owns the window; 0 for none.
    uint32_t (*GetWindowProcessId)(void* window);
    // A timer without window: the procedure runs from the message loop of the thread that set it, at
    // each of its periods; answers the timer's identifier (0: none).
    uintptr_t (*SetTimer)(uint32_t milliseconds, TimerProc procedure);
    // A line for an attached debugger to show.
    void (*OutputDebugString)(const char* text);
    // Sounds the system's sound of the box kind (kBoxOk: the default beep).
    bool (*MessageBeep)(uint32_t type);
};

using VeltaSystemFn = const SystemApi* (*)();
inline constexpr const char* kSystemSymbol = "VeltaSystem";

}  // namespace velta
