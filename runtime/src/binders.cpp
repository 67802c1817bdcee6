// The platform interfaces' binders, the walk over their list, and the release at a module's detach.
#include <cstdio>
#include <cstring>

#include "binders.h"
#include "velta/module.h"
#include "velta/system_access.h"

namespace velta::rt {

IMeroCore* g_meroCore;
IMeroConv* g_meroConv;
IMeroStack* g_meroStack;
IMeroDB* g_meroDB;
IMeroEnv* g_meroEnv;
IMeroFormat* g_meroFormat;
IMeroBaseService* g_meroBaseService;
// Stays empty until LoadPlatformDirectory finds a directory; while empty, CreatePlatformObject
// goes straight to CoCreateInstance.
char g_platformDirectory[200];

namespace {

constexpr size_t kPlatformDirectoryMax = 199;
// An all-ones pointer in an interface global stands for no object. The walks below compare against
// it first, because calling Release through it would crash.
void* const kMarker = reinterpret_cast<void*>(-1);

// Zero before any constructor runs, so nodes may be added during static initialisation of other
// files.
BinderNode* g_binderHead;

// Loads the library by its full path and asks its DllGetClassObject for the factory. A missing
// system interface, library or export gives E_FAIL. The library is not unloaded here, since the
// factory's code lives in it.
HRESULT LoadClassFactory(const char* library, const Guid& clsid, const Guid& iid, void** out) {
    const SystemApi* sys = Sys();
    if (sys == nullptr) return E_FAIL;
    char path[512];
    std::snprintf(path, sizeof path, "%s/%s", g_platformDirectory, library);
    void* image = sys->LoadLibrary(path);
    auto getClassObject =
        image ? reinterpret_cast<DllGetClassObjectFn>(sys->GetProcAddress(image, "DllGetClassObject")) : nullptr;
    if (getClassObject == nullptr) return E_FAIL;
    return getClassObject(clsid, iid, out);
}

}  // namespace

// Prefers the library in the platform directory and falls back to CoCreateInstance only when no
// factory could be had. Once there is a factory, its CreateInstance result is final, even when it
// is a failure.
HRESULT CreatePlatformObject(const Guid& clsid, const Guid& iid, const char* library, void** out) {
    if (g_platformDirectory[0] != '\0') {
        IMeroClassFactory* factory = nullptr;
        if (LoadClassFactory(library, clsid, IID_IMeroClassFactory, reinterpret_cast<void**>(&factory)) == S_OK &&
            factory) {
            HRESULT hr = factory->CreateInstance(nullptr, iid, out);
            factory->Release();
            return hr;
        }
    }
    const SystemApi* sys = Sys();
    return sys ? sys->CoCreateInstance(clsid, iid, out) : E_FAIL;
}

// Links the node itself in front, without a copy: it must outlive the list, and the walks meet the
// last added node first.
void AddInterfaceBinder(BinderNode& node) {
    node.next = g_binderHead;
    g_binderHead = &node;
}

// Only S_OK counts as bound; another success code such as S_FALSE (1) is a failure here. The text
// shows the code in hexadecimal, so 0x80004005 appears as 80004005. A null failure text means no
// box, but the last error is still set.
bool FinishBinding(HRESULT hr, const BindFailureText* failure) {
    if (hr == S_OK) return true;
    const SystemApi* sys = Sys();
    if (failure != nullptr && sys != nullptr) {
        char text[256];
        std::snprintf(text, sizeof text, failure->format, static_cast<unsigned>(hr));
        sys->MessageBox(text, failure->title, kBoxOk);
    }
    // Comes after the box, which could itself change the last error.
    if (sys != nullptr) sys->SetLastError(static_cast<uint32_t>(hr));
    return false;
}

namespace {

// An interface created from a platform library.
template <class I>
bool BindCreated(IMeroUnknown* parent, I*& global, const Guid& clsid, const Guid& iid, const char* library,
                 const BindFailureText* failure) {
    // An interface the parent already offers is preferred to a newly created object.
    if (AskParent(parent, iid, global)) return true;
    return FinishBinding(CreatePlatformObject(clsid, iid, library, reinterpret_cast<void**>(&global)), failure);
}

constexpr BindFailureText kConvFailure = {"Код ошибки %08x", "Получение интерфейса IMeroConv"};
constexpr BindFailureText kStackFailure = {"Код ошибки %08x", "Получение интерфейса IMeroStack"};
constexpr BindFailureText kDbFailure = {"Ошибка загрузки модуля MERO50.DB\nКод ошибки %08x",
                                        "Получение интерфейса IMeroDB"};

}  // namespace

bool BindMeroCore(IMeroUnknown* parent) {
    return BindCreated(parent, g_meroCore, CLSID_MeroCore, IID_IMeroCore, kCoreLibrary, nullptr);
}
bool BindMeroConv(IMeroUnknown* parent) {
    return BindFrom(parent, g_meroConv, IID_IMeroConv, g_meroCore, BindMeroCore, &kConvFailure);
}
bool BindMeroStack(IMeroUnknown* parent) {
    return BindFrom(parent, g_meroStack, IID_IMeroStack, g_meroCore, BindMeroCore, &kStackFailure);
}
bool BindMeroDB(IMeroUnknown* parent) {
    return BindCreated(parent, g_meroDB, CLSID_MeroDB, IID_IMeroDB, kDbLibrary, &kDbFailure);
}
bool BindMeroEnv(IMeroUnknown* parent) {
    return BindCreated(parent, g_meroEnv, CLSID_MeroEnv, IID_IMeroEnv, kEnvLibrary, nullptr);
}
bool BindMeroFormat(IMeroUnknown* parent) {
    return BindFrom(parent, g_meroFormat, IID_IMeroFormat, g_meroEnv, BindMeroEnv, nullptr);
}
bool BindMeroBaseService(IMeroUnknown* parent) {
    return BindFrom(parent, g_meroBaseService, IID_IMeroBaseService, g_meroEnv, BindMeroEnv, nullptr);
}

// GetModuleHandle finds the environment library only when the process has already loaded it;
// otherwise the directory keeps its value.
void LoadPlatformDirectory() {
    const SystemApi* sys = Sys();
    void* env = sys ? sys->GetModuleHandle(kEnvLibrary) : nullptr;
    auto getDirectory =
        env ? reinterpret_cast<GetMeroDirectoryFn>(sys->GetProcAddress(env, "GetMeroDirectory")) : nullptr;
    if (getDirectory == nullptr) return;
    const char* directory = getDirectory();
    // strncpy adds no terminator when the source fills the limit: of a 250-byte path the first 199
    // bytes are kept, and the next line ends them.
    std::strncpy(g_platformDirectory, directory ? directory : "", kPlatformDirectoryMax);
    g_platformDirectory[kPlatformDirectoryMax] = '\0';
}

// One failed binder does not stop the walk, so the remaining interfaces are still tried and the
// result tells whether all attempts succeeded. Globals that are already set are left alone, and an
// empty list gives true.
bool BindPlatformInterfaces() {
    bool all = true;
    for (BinderNode* node = g_binderHead; node != nullptr; node = node->next) {
        // The node's state remembers the marker, so that the release can put it back.
        if (*node->global == kMarker) {
            node->state = -1;
            continue;
        }
        if (*node->global == nullptr && !node->binder(nullptr)) all = false;
    }
    return all;
}

// Drops the module's reference on each listed interface and empties its global, so a later
// BindPlatformInterfaces can bind again. A node in state -1 gets its marker back instead of a
// Release.
void ReleasePlatformInterfaces() {
    for (BinderNode* node = g_binderHead; node != nullptr; node = node->next) {
        if (node->state == -1) {
            *node->global = kMarker;
            node->state = 0;
            continue;
        }
        if (*node->global != nullptr && *node->global != kMarker) static_cast<IMeroUnknown*>(*node->global)->Release();
        *node->global = nullptr;
    }
}

}  // namespace velta::rt
