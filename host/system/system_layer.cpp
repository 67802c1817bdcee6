/*
 * Gives modules a table of plain functions that forward to the current host's system layer. The
 * layer keeps one record for each image name, and the record's address serves as the handle,
 * whether the image is a loaded library or belongs to the host itself. Loading and freeing count
 * references on that record, and an export is looked up in the library or in the host's own map.
 * Message boxes and beeps go to the transcript, and the clock can be fixed together with the
 * database server's. A host must be current before the table is asked for or its functions are
 * called.
 */
#include "system_layer.h"

#include <dlfcn.h>

#include <chrono>
#include <ctime>

#include <filesystem>

#include "core/host.h"
#include "sql/date_text.h"
#include "velta/abi/ascii_case.h"
#include "velta/abi/platform.h"

namespace velta::host {

// The map owns these records, and callers hold their addresses as handles. A record therefore must
// not be replaced or moved while a handle to it is in use.
struct SystemLayer::Image {
    std::string path;
    void* library = nullptr;  // null for the host's own images
    std::map<std::string, void*> exports;
    int references = 1;
};

namespace {

// Image names compare by base name without case or ending: "Mero50en.so", "MERO50EN" and
// "xqwstart.exe" all name what they would on the original system.
std::string ImageKey(std::string_view name) {
    std::string base = std::filesystem::path(name).filename().string();
    // Cuts at the first dot, not the last, so "lib/Mero50en.so.1" gives "mero50en".
    if (size_t dot = base.find('.'); dot != std::string::npos) base.resize(dot);
    return ascii::Lower(base);
}

// Each thread has its own code, starting at 0, so a failure on one thread does not overwrite
// another's.
thread_local uint32_t t_lastError;

// Dereferences the current host without a check, so the functions below need one for as long as
// modules may call them.
SystemLayer& Layer() { return Host::Current()->system(); }

void* ApiGetModuleHandle(const char* name) { return Layer().GetModuleHandle(name); }
void* ApiLoadLibrary(const char* path) { return Layer().LoadLibrary(path); }
void ApiFreeLibrary(void* image) { Layer().FreeLibrary(image); }
void* ApiGetProcAddress(void* image, const char* name) { return Layer().GetProcAddress(image, name); }
const char* ApiGetModuleFileName(void* image) { return Layer().GetModuleFileName(image); }
HRESULT ApiCoCreateInstance(const Guid& clsid, const Guid& iid, void** out) {
    return Layer().CreateInstance(clsid, iid, out);
}
int ApiMessageBox(const char* text, const char* title, uint32_t flags) {
    return Layer().MessageBox(text, title, flags);
}
void ApiSetLastError(uint32_t code) { t_lastError = code; }
uint32_t ApiGetLastError() { return t_lastError; }
void ApiExitProcess(int code) { Host::Current()->Terminate(code); }
bool ApiGetFileVersion(const char* path, FileVersion* out) { return ReadFileVersion(path, out); }
void ApiGetSystemTime(SystemTime* out) {
    if (out != nullptr) *out = Layer().Now();
}

DialogSystem& Dialogs() { return Layer().dialogs(); }
// The first argument is ignored; the template is chosen by number alone.
intptr_t ApiDialogBoxParam(void*, int templateId, void* owner, DialogProc procedure, intptr_t param) {
    return Dialogs().Run(templateId, owner, procedure, param);
}
bool ApiEndDialog(void* dialog, intptr_t result) { return Dialogs().End(dialog, result); }
void* ApiGetDlgItem(void* dialog, int control) { return Dialogs().Item(dialog, control); }
intptr_t ApiSendMessage(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return Dialogs().Send(window, message, wParam, lParam);
}
bool ApiPostMessage(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return Dialogs().Post(window, message, wParam, lParam);
}
bool ApiSetWindowText(void* window, const char* text) { return Dialogs().SetText(window, text); }
int ApiGetWindowText(void* window, char* out, int size) { return Dialogs().GetText(window, out, size); }
bool ApiEnableWindow(void* window, bool enable) { return Dialogs().Enable(window, enable); }
void* ApiSetFocus(void* window) { return Dialogs().Focus(window); }
bool ApiEnumWindows(WindowVisitor visitor, intptr_t param) { return Dialogs().EnumTopLevel(visitor, param); }
bool ApiEnumChildWindows(void* parent, WindowVisitor visitor, intptr_t param) {
    return Dialogs().EnumChildren(parent, visitor, param);
}
int ApiGetClassName(void* window, char* out, int size) { return Dialogs().ClassName(window, out, size); }
uint32_t ApiGetWindowProcessId(void* window) { return Dialogs().ProcessId(window); }
uintptr_t ApiSetTimer(uint32_t milliseconds, TimerProc procedure) {
    return Dialogs().SetTimer(milliseconds, procedure);
}
void ApiOutputDebugString(const char* text) { Layer().OutputDebugString(text); }
bool ApiMessageBeep(uint32_t type) { return Layer().MessageBeep(type); }

// Filled by position, so the order must follow the fields of SystemApi. Two neighbours of the same
// signature could be swapped without a compile error.
constexpr SystemApi kApi = {
    ApiGetModuleHandle,  ApiLoadLibrary,        ApiFreeLibrary,   ApiGetProcAddress,    ApiGetModuleFileName,
    ApiCoCreateInstance, ApiMessageBox,         ApiSetLastError,  ApiGetLastError,      ApiExitProcess,
    ApiGetFileVersion,   ApiGetSystemTime,      RaiseUserCounter, ReadMachineValue,     ApiDialogBoxParam,
    ApiEndDialog,        ApiGetDlgItem,         ApiSendMessage,   ApiPostMessage,       ApiSetWindowText,
    ApiGetWindowText,    ApiEnableWindow,       ApiSetFocus,      ApiEnumWindows,       ApiEnumChildWindows,
    ApiGetClassName,     ApiGetWindowProcessId, ApiSetTimer,      ApiOutputDebugString, ApiMessageBeep};

}  // namespace

// The host's transcript must exist already, since the dialogs take it here. The executable's image
// is made at once because a null name or handle means this image elsewhere.
SystemLayer::SystemLayer(Host& host, InProcessCreation createInstance)
    : host_(host), createInstance_(std::move(createInstance)), dialogs_(host.transcript()) {
    auto self = std::make_unique<Image>();
    self->path = std::filesystem::read_symlink("/proc/self/exe").string();
    images_[ImageKey(kHostExecutable)] = std::move(self);
}

SystemLayer::~SystemLayer() {
    // The server clock lives outside this object, so a fixed moment would otherwise outlast the
    // layer.
    if (clock_) sql::SetServerClock(std::nullopt);
    for (auto& [key, image] : images_)
        if (image->library != nullptr) dlclose(image->library);
}

void SystemLayer::SetClock(std::optional<SystemTime> moment) {
    clock_ = moment;
    std::optional<sql::DateTimeParts> server;
    // The weekday is left out: SystemTime carries it, the server's parts do not.
    if (moment)
        server = sql::DateTimeParts{moment->year,   moment->month,  moment->day,         moment->hour,
                                    moment->minute, moment->second, moment->milliseconds};
    sql::SetServerClock(server);
}

int SystemLayer::MessageBox(const char* text, const char* title, uint32_t flags) {
    // Only the low four bits choose the buttons, so flags above them do not hide a Yes/No box.
    constexpr uint32_t kButtons = 0xF;
    // With no question box set, a Yes/No box is handled like the others below: recorded and
    // answered with 1.
    if ((flags & kButtons) == kBoxYesNo && ask_) return ask_(title ? title : "", text ? text : "");
    host_.transcript().Box(title ? title : "", text ? text : "");
    return 1;
}

bool SystemLayer::MessageBeep(uint32_t type) {
    host_.transcript().Call("MessageBeep(" + std::to_string(type) + ")");
    return true;
}

SystemTime SystemLayer::Now() const {
    if (clock_) return *clock_;
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // Taken from the same reading as the seconds, so the two cannot straddle a second's change.
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    // The C library counts years from 1900 and months from 0, and the weekday goes before the day.
    // Tuesday 5 March 2024 arrives as year 124, month 2, weekday 2, day 5 and leaves as 2024, 3,
    // 2, 5.
    return {static_cast<uint16_t>(utc.tm_year + 1900), static_cast<uint16_t>(utc.tm_mon + 1),
            static_cast<uint16_t>(utc.tm_wday),        static_cast<uint16_t>(utc.tm_mday),
            static_cast<uint16_t>(utc.tm_hour),        static_cast<uint16_t>(utc.tm_min),
            static_cast<uint16_t>(utc.tm_sec),         static_cast<uint16_t>(milliseconds)};
}

void SystemLayer::LoadPlatformEnvironment() {
    std::filesystem::path env = host_.config().platformDir / kEnvLibrary;
    // A missing library is passed over; one that fails to load leaves its reason in LastLoadError.
    if (std::filesystem::exists(env)) LoadLibrary(env.c_str());
}

// Compares addresses without reading through the handle, so null or an unknown pointer gives null.
SystemLayer::Image* SystemLayer::Lookup(void* handle) {
    for (auto& [key, image] : images_)
        if (image.get() == handle) return image.get();
    return nullptr;
}

void* SystemLayer::GetModuleHandle(const char* name) {
    if (name == nullptr) return images_[ImageKey(kHostExecutable)].get();
    // Adds no reference, so the handle lasts only as long as someone else keeps the image loaded.
    auto it = images_.find(ImageKey(name));
    return it == images_.end() ? nullptr : it->second.get();
}

void* SystemLayer::LoadLibrary(const char* path) {
    if (path == nullptr) return nullptr;
    std::string key = ImageKey(path);
    // The name decides, not the directory: a second path with the same base name gets the image
    // already there. The host's own images are found here too.
    if (auto it = images_.find(key); it != images_.end()) {
        ++it->second->references;
        return it->second.get();
    }
    // Binding everything now makes a missing symbol fail here instead of in a later call. Local
    // scope keeps the library's symbols from resolving those of libraries loaded later, so callers
    // reach them through GetProcAddress.
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* error = dlerror();
        lastLoadError_ = error ? error : "unknown error";
        return nullptr;
    }
    auto image = std::make_unique<Image>();
    // Stored as an absolute path, so it stays right if the working directory changes.
    image->path = std::filesystem::absolute(path).lexically_normal().string();
    image->library = library;
    Image* handle = image.get();
    images_[key] = std::move(image);
    return handle;
}

void SystemLayer::FreeLibrary(void* handle) {
    Image* image = Lookup(handle);
    // The order of the tests matters: the count drops only for a loaded library, so the host's
    // images cannot be freed. After two loads, the first call takes the count from 2 to 1 and
    // returns; the second goes on to unload.
    if (image == nullptr || image->library == nullptr || --image->references > 0) return;
    // Copied out first because erasing the entry destroys the record. The entry goes before
    // dlclose, so code run while the library unloads no longer finds it.
    void* library = image->library;
    std::erase_if(images_, [&](const auto& entry) { return entry.second.get() == image; });
    dlclose(library);
}

void* SystemLayer::GetProcAddress(void* handle, const char* name) {
    Image* image = Lookup(handle);
    if (image == nullptr || name == nullptr) return nullptr;
    if (image->library != nullptr) return dlsym(image->library, name);
    auto it = image->exports.find(name);
    return it == image->exports.end() ? nullptr : it->second;
}

const char* SystemLayer::GetModuleFileName(void* handle) {
    // Null means the executable. The returned text belongs to the image's record and goes away
    // with it.
    Image* image = handle ? Lookup(handle) : images_[ImageKey(kHostExecutable)].get();
    return image ? image->path.c_str() : nullptr;
}

void SystemLayer::SetHostExport(const std::string& image, const std::string& name, void* address) {
    // Makes an empty slot when the image is new, which the test below then fills. Setting a name
    // again replaces its address.
    std::unique_ptr<Image>& slot = images_[ImageKey(image)];
    if (slot == nullptr) {
        slot = std::make_unique<Image>();
        slot->path = image;
    }
    slot->exports[name] = address;
}

void SystemLayer::RemoveHostExport(const std::string& image, const std::string& name) {
    auto it = images_.find(ImageKey(image));
    // The image stays even after its last export is gone, so handles to it remain valid.
    if (it != images_.end()) it->second->exports.erase(name);
}

}  // namespace velta::host

// C linkage and default visibility let modules find the function by its plain name. Without a
// current host the answer is null, which callers must check.
extern "C" __attribute__((visibility("default"))) const velta::SystemApi* VeltaSystem() {
    return velta::host::Host::Current() ? &velta::host::kApi : nullptr;
}
