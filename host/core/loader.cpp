#include "loader.h"

#include <filesystem>

#include "host.h"
#include "names.h"
#include "system/system_layer.h"

namespace velta::host {

namespace {

enum { kProcessDetach = 0, kProcessAttach = 1 };

}  // namespace

Loader::Loaded* Loader::Lookup(const std::string& code) {
    for (Loaded& module : modules_)
        if (LowerAscii(module.code) == LowerAscii(code)) return &module;
    return nullptr;
}

const Loader::Loaded* Loader::Lookup(const std::string& code) const {
    return const_cast<Loader*>(this)->Lookup(code);
}

int Loader::Load(const std::string& code) {
    if (Loaded* module = Lookup(code)) {
        ++module->count;
        return 1;
    }
    std::filesystem::path path = host_.config().moduleDir / (code + ".so");
    if (!std::filesystem::exists(path)) {
        host_.transcript().Note("module " + code + " not found");
        return 0;
    }
    SystemLayer& system = host_.system();
    void* image = system.LoadLibrary(path.c_str());
    auto dllMain = image ? reinterpret_cast<int (*)(void*, int, void*)>(system.GetProcAddress(image, "DllMain")) : nullptr;
    if (dllMain == nullptr) {
        host_.transcript().Note("module " + code + " cannot be loaded: " + system.LastLoadError());
        if (image != nullptr) system.FreeLibrary(image);
        return 0;
    }
    modules_.push_back({code, image, dllMain, 1});
    if (dllMain(image, kProcessAttach, nullptr) == 0) {
        modules_.pop_back();
        host_.transcript().Note("module " + code + " refused to start");
        system.FreeLibrary(image);
        return 0;
    }
    host_.transcript().Note("loaded " + code);
    return 1;
}

void Loader::Close(Loaded module) {
    module.dllMain(module.image, kProcessDetach, nullptr);
    host_.system().FreeLibrary(module.image);
    host_.transcript().Note("unloaded " + module.code);
}

int Loader::Unload(const std::string& code) {
    Loaded* module = Lookup(code);
    if (module == nullptr) return 0;
    if (--module->count > 0) return 1;
    Loaded closing = *module;
    std::erase_if(modules_, [&](const Loaded& m) { return m.image == closing.image; });
    Close(closing);
    return 1;
}

void Loader::UnloadAll() {
    while (!modules_.empty()) {
        Loaded closing = modules_.back();
        modules_.pop_back();
        Close(closing);
    }
}

void* Loader::Find(const std::string& code) const {
    const Loaded* module = Lookup(code);
    return module ? module->image : nullptr;
}

int Loader::LoadCount(const std::string& code) const {
    const Loaded* module = Lookup(code);
    return module ? module->count : 0;
}

}  // namespace velta::host
