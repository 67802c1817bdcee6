// Binding of the platform interfaces at attach, and their release at detach.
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
char g_platformDirectory[200];

namespace {

constexpr size_t kPlatformDirectoryMax = 199;
void* const kMarker = reinterpret_cast<void*>(-1);

BinderNode* g_binderHead;

// Each node goes to the head, so the list holds them in the reverse order of their definition.
struct BinderRegistration {
    BinderNode node;
    BinderRegistration(void** global, bool (*binder)(IMeroUnknown*)) : node{g_binderHead, global, 0, binder} {
        *global = nullptr;
        g_binderHead = &node;
    }
};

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

namespace {

// What failing to obtain an interface shows; null: it fails silently.
struct BindFailureText {
    const char* format;
    const char* title;
};

bool Finish(HRESULT hr, const BindFailureText* failure) {
    if (hr == S_OK) return true;
    const SystemApi* sys = Sys();
    if (failure != nullptr && sys != nullptr) {
        char text[256];
        std::snprintf(text, sizeof text, failure->format, static_cast<unsigned>(hr));
        sys->MessageBox(text, failure->title, kBoxOk);
    }
    if (sys != nullptr) sys->SetLastError(static_cast<uint32_t>(hr));
    return false;
}

template <class I>
bool AskParent(IMeroUnknown* parent, const Guid& iid, I*& global) {
    if (global == nullptr && parent != nullptr) parent->QueryInterface(iid, reinterpret_cast<void**>(&global));
    return global != nullptr;
}

// An interface created from a platform library.
template <class I>
bool BindCreated(IMeroUnknown* parent, I*& global, const Guid& clsid, const Guid& iid, const char* library,
                 const BindFailureText* failure) {
    if (AskParent(parent, iid, global)) return true;
    return Finish(CreatePlatformObject(clsid, iid, library, reinterpret_cast<void**>(&global)), failure);
}

// An interface obtained from another one, which is bound first.
template <class I, class Source>
bool BindFrom(IMeroUnknown* parent, I*& global, const Guid& iid, Source*& source, bool (*bindSource)(IMeroUnknown*),
              const BindFailureText* failure) {
    if (AskParent(parent, iid, global)) return true;
    if (!bindSource(nullptr)) return false;
    return Finish(source->QueryInterface(iid, reinterpret_cast<void**>(&global)), failure);
}

constexpr BindFailureText kConvFailure = {"Код ошибки %08x", "Получение интерфейса IMeroConv"};
constexpr BindFailureText kStackFailure = {"Код ошибки %08x", "Получение интерфейса IMeroStack"};
constexpr BindFailureText kDbFailure = {"Ошибка загрузки модуля MERO50.DB\nКод ошибки %08x",
                                        "Получение интерфейса IMeroDB"};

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

template <class I>
void** GlobalCell(I*& global) {
    return reinterpret_cast<void**>(&global);
}

// Definition order is the order of the original initialisers: core, conversion, stack, database,
// environment, format, base service. Binding walks them from the head, i.e. in reverse. They run
// before the module's own static initialisers, which may still set a global to the marker -1.
#define VELTA_FIRST __attribute__((init_priority(200)))
VELTA_FIRST BinderRegistration g_bindCore{GlobalCell(g_meroCore), BindMeroCore};
VELTA_FIRST BinderRegistration g_bindConv{GlobalCell(g_meroConv), BindMeroConv};
VELTA_FIRST BinderRegistration g_bindStack{GlobalCell(g_meroStack), BindMeroStack};
VELTA_FIRST BinderRegistration g_bindDB{GlobalCell(g_meroDB), BindMeroDB};
VELTA_FIRST BinderRegistration g_bindEnv{GlobalCell(g_meroEnv), BindMeroEnv};
VELTA_FIRST BinderRegistration g_bindFormat{GlobalCell(g_meroFormat), BindMeroFormat};
VELTA_FIRST BinderRegistration g_bindBaseService{GlobalCell(g_meroBaseService), BindMeroBaseService};

}  // namespace

void LoadPlatformDirectory() {
    const SystemApi* sys = Sys();
    void* env = sys ? sys->GetModuleHandle(kEnvLibrary) : nullptr;
    auto getDirectory =
        env ? reinterpret_cast<GetMeroDirectoryFn>(sys->GetProcAddress(env, "GetMeroDirectory")) : nullptr;
    if (getDirectory == nullptr) return;
    const char* directory = getDirectory();
    std::strncpy(g_platformDirectory, directory ? directory : "", kPlatformDirectoryMax);
    g_platformDirectory[kPlatformDirectoryMax] = '\0';
}

bool BindPlatformInterfaces() {
    bool all = true;
    for (BinderNode* node = g_binderHead; node != nullptr; node = node->next) {
        if (*node->global == kMarker) {
            node->state = -1;
            continue;
        }
        if (*node->global == nullptr && !node->binder(nullptr)) all = false;
    }
    return all;
}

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
