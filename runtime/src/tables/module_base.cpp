#include "velta/module_base.h"

#include <strings.h>

#include "velta/module.h"

namespace velta::rt {

namespace {

// The base from the module's link interface: by its own name, then with the module's suffix.
TableDescr* BaseOf(IMeroModule& module, const char* baseName) {
    IModuleLinkInterface* link = nullptr;
    if (module.LinkInterface(&link) != S_OK || link == nullptr) return nullptr;
    TableDescr* base = nullptr;
    if (link->FindBase(baseName, &base) != 0 && link->FindBaseEx(baseName, &base) != 0) base = nullptr;
    link->Release();
    return base;
}

}  // namespace

TableDescr* XFindModuleBase(const char* moduleName, const char* baseName) {
    if (g_meroEnv == nullptr || moduleName == nullptr || baseName == nullptr) return nullptr;
    IMeroModule* module = nullptr;
    for (uint32_t i = 0; g_meroEnv->GetModule(i, &module) == 0; ++i) {
        // The environment keeps the module; the reference it added is not ours to hold.
        module->Release();
        const char* name = module->GetName();
        if (name == nullptr || strcasecmp(name, moduleName) != 0) continue;
        if (TableDescr* base = BaseOf(*module, baseName)) return base;
    }
    return nullptr;
}

}  // namespace velta::rt
