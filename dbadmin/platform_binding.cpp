/*
 * Gathers the platform's interfaces in global pointers and registers the process with the
 * environment. Loading only lists the binder nodes and notes the image's address.
 * RegisterWithPlatform later has the run time bind the interfaces and keeps the registration, on
 * which LibraryDataManager depends.
 */
#include "platform_binding.h"

#include <dlfcn.h>

#include <cstring>

#include "velta/module.h"
#include "velta/platform_binding.h"

namespace velta::penrook {

// Null means not bound yet; PlatformBound reads these pointers through the nodes.
IMeroMemory* g_meroMemory;
IMeroAliasService* g_meroAliasService;
IMeroModeSwitch* g_meroModeSwitch;

namespace {

using rt::BinderNode;
using rt::BindFailureText;

// Filled by RegisterModule; a non-null value is the sign that registration is done.
IMeroModule* g_registeredModule;
void* g_instance;

constexpr BindFailureText kMemoryFailure = {"Код ошибки %08x", "Получение интерфейса IMeroMemory"};

// Taken by reference, so the node gets the address of the global itself and sees the pointer once
// it is bound.
template <class I>
void** Cell(I*& global) {
    return reinterpret_cast<void**>(&global);
}

// The list in the library's initialiser order; each node goes to the head, so the walk binds the
// stack first and the database last.
BinderNode g_nodes[] = {
    {nullptr, Cell(rt::g_meroDB), 0, rt::BindMeroDB},
    {nullptr, Cell(rt::g_meroEnv), 0, rt::BindMeroEnv},
    {nullptr, Cell(rt::g_meroFormat), 0, rt::BindMeroFormat},
    {nullptr, Cell(rt::g_meroBaseService), 0, rt::BindMeroBaseService},
    {nullptr, Cell(g_meroAliasService), 0, BindMeroAliasService},
    {nullptr, Cell(rt::g_meroCore), 0, rt::BindMeroCore},
    {nullptr, Cell(g_meroModeSwitch), 0, BindMeroModeSwitch},
    {nullptr, Cell(g_meroMemory), 0, BindMeroMemory},
    {nullptr, Cell(rt::g_meroConv), 0, rt::BindMeroConv},
    {nullptr, Cell(rt::g_meroStack), 0, rt::BindMeroStack},
};

// Runs during static initialisation, after g_nodes, which is defined above it. The nodes are
// passed by reference and have static storage, so they stay valid as long as the library is
// loaded.
[[maybe_unused]] const bool g_listed = [] {
    for (BinderNode& node : g_nodes) rt::AddInterfaceBinder(node);
    return true;
}();

// The image this library was loaded from; dladdr names it by an address inside it.
__attribute__((constructor)) void TakeInstanceHandle() {
    Dl_info info{};
    // dladdr answers 0 on failure, and the instance then stays null.
    if (dladdr(reinterpret_cast<void*>(&TakeInstanceHandle), &info) != 0) g_instance = info.dli_fbase;
}

}  // namespace

// Reached through the environment, whereas the mode switch and the memory interface are reached
// through the core. The last argument is the failure text; of the three only BindMeroMemory
// supplies one.
bool BindMeroAliasService(IMeroUnknown* parent) {
    return rt::BindFrom(parent, g_meroAliasService, IID_IMeroAliasService, rt::g_meroEnv, rt::BindMeroEnv, nullptr);
}
bool BindMeroModeSwitch(IMeroUnknown* parent) {
    return rt::BindFrom(parent, g_meroModeSwitch, IID_IMeroModeSwitch, rt::g_meroCore, rt::BindMeroCore, nullptr);
}
bool BindMeroMemory(IMeroUnknown* parent) {
    return rt::BindFrom(parent, g_meroMemory, IID_IMeroMemory, rt::g_meroCore, rt::BindMeroCore, &kMemoryFailure);
}

bool SetFactoryDir(const std::string& directory) {
    // 199 characters and the terminator copied below make 200 bytes; the length is tested before
    // the buffer is touched.
    if (directory.size() > kFactoryDirMax) return false;
    std::memcpy(rt::g_platformDirectory, directory.c_str(), directory.size() + 1);
    return true;
}

bool PlatformBound() {
    for (const BinderNode& node : g_nodes)
        if (*node.global == nullptr) return false;
    return true;
}

HRESULT RegisterWithPlatform(void* instance, const char* moduleName) {
    // Later calls end here, and their arguments have no effect.
    if (g_registeredModule != nullptr) return S_OK;
    if (!rt::BindPlatformInterfaces()) return E_NOINTERFACE;
    // The library links no dictionaries: its chain is empty.
    return rt::g_meroEnv->RegisterModule(instance, moduleName, nullptr, &g_registeredModule);
}

IMeroDataManager* LibraryDataManager() {
    static IMeroDataManager* manager = nullptr;
    // Before registration null is returned without being final: the pointer is tested at each
    // call, so a later one can still create the manager. Once made, the same manager is returned
    // each time.
    if (manager == nullptr && g_registeredModule != nullptr && rt::g_meroEnv != nullptr)
        rt::g_meroEnv->CreateDataManager(g_registeredModule, 1, &manager);
    return manager;
}

void* InstanceHandle() { return g_instance; }

}  // namespace velta::penrook
