/*
 * Drives file exchange through one object that the module owns and an environment variable that
 * shares it. ExLoadLayout, ExCreate and ExOpen first make sure of the module's object through
 * ExAttach, which publishes an object it creates. The path, record and failure calls use whatever
 * object the variable holds, not the module's own pointer. A failed layout load or open drops the
 * module's object, as ExClose does, so the next use attaches afresh.
 */
#include "velta/exchange.h"

#include "binders.h"
#include "velta/abi/exchange.h"
#include "velta/abi/procs/tembarok.h"
#include "velta/abi/utf8_cut.h"
#include "velta/exit_checks.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/system_access.h"

namespace velta::rt {

namespace {

namespace tembarok = decl::tembarok;

// Opening and closing must register under this same name for the debug count to balance.
constexpr char kOpenPair[] = "ExOpenCreateAppend";
constexpr int kFileOpened = 100;
constexpr int kFileClosed = 2;

// The object this module created or obtained, with the module's reference; null: none.
IPantrix* g_exchange;

Proxy<tembarok::s_SysImp_FileHook_> g_fileHook;
Proxy<tembarok::s_SysImp_RecordHook_> g_recordHook;

// Stores the bare pointer and adds no reference, so the variable does not keep the object alive.
// Null empties it, and Published then finds nothing.
void Publish(IPantrix* object) {
    if (g_meroEnv == nullptr) return;
    Variant value;
    value.type = kVariantUnsigned32;
    value.value.pointer = object;
    g_meroEnv->SetVariable(kEnvExchangeFile, &value);
}

// What variable 19 holds now; null when it holds nothing or cannot be read.
IPantrix* Published() {
    Variant value;
    if (g_meroEnv == nullptr || g_meroEnv->GetVariable(kEnvExchangeFile, &value) != 0) return nullptr;
    return value.type == kVariantUnsigned32 ? static_cast<IPantrix*>(value.value.pointer) : nullptr;
}

// The text into a buffer of `size` bytes, cut at a whole character.
void CopyCut(const char* text, char* buffer, size_t size) {
    // One byte is kept for the terminator, so size must be at least 1: a 0 would wrap to a huge
    // limit. With 10 bytes, a two-byte letter that begins at the ninth is left out whole and 8
    // bytes are copied.
    const size_t length = Utf8FitBytes(text, size - 1);
    for (size_t i = 0; i < length; ++i) buffer[i] = text[i];
    buffer[length] = '\0';
}

void Forget() {
    IPantrix* object = g_exchange;
    // Cleared before the Release, so that code run by it no longer finds the object here.
    g_exchange = nullptr;
    if (object != nullptr) object->Release();
    Publish(nullptr);
}

// Returns 1 once the file is open. The count and the hook follow only a successful Open, and a
// failure drops the object together with any layout loaded into it.
int OpenFile(int flags, int mode) {
    if (!ExAttach(nullptr)) return 0;
    if (g_exchange->Open(flags, mode) != 0) {
        Forget();
        return 0;
    }
    if (DebugMode()) s_Cnt_RegisterConstructor(kOpenPair);
    g_fileHook(kFileOpened, "");
    return 1;
}

// The object created here exchanges this module's fields, not a same-named one of a module
// linked earlier.
void OfferOwnDictionaries(IPantrix* object) {
    if (kModuleFrame.linkedDictionaries == nullptr) return;
    Variant value;
    value.type = kVariantPointer;
    value.value.pointer = const_cast<PIC**>(kModuleFrame.linkedDictionaries);
    object->SetProperty(kExchangeDictionariesProperty, &value);
}

}  // namespace

// An object already held wins, and the argument is then ignored. Otherwise the given object is
// asked for the interface, and failing that a new one is created. An adopted object is neither
// published nor given this module's dictionaries here.
int ExAttach(IMeroUnknown* object) {
    if (g_exchange != nullptr) return 1;
    if (object != nullptr && object->QueryInterface(IID_IPantrix, reinterpret_cast<void**>(&g_exchange)) == S_OK &&
        g_exchange != nullptr)
        return 1;
    g_exchange = nullptr;
    const HRESULT hr =
        CreatePlatformObject(CLSID_Pantrix, IID_IPantrix, kPantrixLibrary, reinterpret_cast<void**>(&g_exchange));
    if (hr != S_OK || g_exchange == nullptr) {
        g_exchange = nullptr;
        // Success without an object is recorded as E_FAIL, so the last error does not read as
        // S_OK.
        if (const SystemApi* sys = Sys()) sys->SetLastError(static_cast<uint32_t>(hr != S_OK ? hr : E_FAIL));
        return 0;
    }
    // Done before publishing, so whoever finds the object through the variable gets it with its
    // dictionaries set.
    OfferOwnDictionaries(g_exchange);
    Publish(g_exchange);
    return 1;
}

int ExLoadLayout(const char* path) {
    if (!ExAttach(nullptr)) return 0;
    if (g_exchange->LoadLayout(path) == 0) return 1;
    Forget();
    return 0;
}

int ExBindShared() { return Published() != nullptr ? 1 : 0; }

// The 1 means that an object was there to be given the path; SetProperty's own answer is not
// passed on.
int ExSetFile(const char* path) {
    IPantrix* object = Published();
    if (object == nullptr) return 0;
    Variant value;
    value.type = kVariantText;
    value.value.pointer = const_cast<char*>(path);
    object->SetProperty(kExchangeFileProperty, &value);
    return 1;
}

// An object without a path still gives 1, with an empty text; 0 means no published object or no
// room in the buffer.
int ExGetFile(char* buffer, size_t size) {
    IPantrix* object = Published();
    if (object == nullptr || buffer == nullptr || size == 0) return 0;
    Variant value;
    const char* path = object->GetProperty(kExchangeFileProperty, &value) == 0 && value.type == kVariantText &&
                               value.value.pointer != nullptr
                           ? static_cast<const char*>(value.value.pointer)
                           : "";
    CopyCut(path, buffer, size);
    return 1;
}

int ExCreate(int flags) { return OpenFile(flags, kExchangeCreate); }
int ExOpen(int flags) { return OpenFile(flags, kExchangeRead); }

int ExWrite(int flags) {
    IPantrix* object = Published();
    return object != nullptr && object->Write(flags) == 0 ? 1 : 0;
}

int ExFetch() {
    IPantrix* object = Published();
    return object != nullptr && object->Fetch() == 0 ? 1 : 0;
}

// The hook hears of each attempt, including the 0 when no record was fetched.
int ExReadNext() {
    const int result = ExFetch();
    g_recordHook(result, "");
    return result;
}

// Returns the number of the failed record, or 0 when there is none. The column text is emptied
// first, so it is valid on every return; a null column or size 0 asks for the number alone.
int64_t ExFailedRecord(char* column, size_t size) {
    if (column != nullptr && size != 0) column[0] = '\0';
    IPantrix* object = Published();
    Variant value;
    if (object == nullptr || object->GetProperty(kExchangeFailedRecordProperty, &value) != 0 ||
        value.type != kVariantInteger || value.value.integer == 0)
        return 0;
    Variant name;
    if (column != nullptr && size != 0 && object->GetProperty(kExchangeFailedColumnProperty, &name) == 0 &&
        name.type == kVariantText && name.value.pointer != nullptr) {
        CopyCut(static_cast<const char*>(name.value.pointer), column, size);
    }
    return value.value.integer;
}

// The debug count and the hook run even when the module holds no object. The object is dropped
// whether or not Close succeeds, and the result tells which.
int ExClose() {
    if (DebugMode()) s_Cnt_RegisterDestructor(kOpenPair, "ExClose");
    g_fileHook(kFileClosed, "");
    if (g_exchange == nullptr) return 0;
    const int closed = g_exchange->Close() == 0 ? 1 : 0;
    Forget();
    return closed;
}

// Gives up the object without closing the file or calling the hook.
void ExRelease() {
    IPantrix* object = g_exchange;
    g_exchange = nullptr;
    if (object == nullptr) return;
    // The variable is emptied only while it still holds this object, so one published by another
    // module stays.
    if (Published() == object) Publish(nullptr);
    object->Release();
}

}  // namespace velta::rt
