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
    // A line for an attached debugger to show.
    void (*OutputDebugString)(const char* text);
    // Sounds the system's sound of the box kind (kBoxOk: the default beep).
    bool (*MessageBeep)(uint32_t type);
};

using VeltaSystemFn = const SystemApi* (*)();
inline constexpr const char* kSystemSymbol = "VeltaSystem";

}  // namespace velta
