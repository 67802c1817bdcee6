/*
 * Loads modules from the module folder, starts and stops them through DllMain, and decides how
 * long each stays. A module is held by its load count and by the loaded modules that import from
 * it, and it closes once both are gone. Closing one drops its own imports, which may close further
 * modules in turn.
 */
#include "loader.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "host.h"
#include "module_call.h"
#include "velta/abi/ascii_case.h"

namespace velta::host {

namespace {

enum { kProcessDetach = 0, kProcessAttach = 1 };

bool IsCodeCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

// The code becomes part of a file path, so "../x" or "a.b" is refused, as is an empty code.
bool IsModuleCode(const std::string& code) {
    return !code.empty() && std::all_of(code.begin(), code.end(), IsCodeCharacter);
}

// The pointer leads into modules_, so any load or close may invalidate it.
Loader::Loaded* Loader::Lookup(const std::string& code) {
    for (Loaded& module : modules_)
        if (ascii::SameName(module.code, code)) return &module;
    return nullptr;
}

const Loader::Loaded* Loader::Lookup(const std::string& code) const { return const_cast<Loader*>(this)->Lookup(code); }

int Loader::CallDllMain(DllMain dllMain, void* image, int reason) {
    ModuleCall call(host_);
    return dllMain(image, reason, nullptr);
}

int Loader::Load(const std::string& code) {
    if (!IsModuleCode(code)) {
        host_.transcript().Note("module name " + code + " is not a module code (letters, digits, underscore)");
        return 0;
    }
    if (Loaded* module = Lookup(code)) {
        ++module->count;
        return 1;
    }
    std::filesystem::path path = host_.config().moduleDir / (code + ".so");
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        // No error also counts as missing: a folder named like the module exists but is not a
        // regular file.
        const bool missing = !error || error == std::errc::no_such_file_or_directory;
        host_.transcript().Note(missing ? "module " + code + " not found"
                                        : "module " + code + " cannot be loaded: " + error.message());
        return 0;
    }
    void* image = images_.LoadLibrary(path.c_str());
    auto dllMain = image ? reinterpret_cast<DllMain>(images_.GetProcAddress(image, "DllMain")) : nullptr;
    if (dllMain == nullptr) {
        host_.transcript().Note("module " + code + " cannot be loaded: " + images_.LastLoadError());
        if (image != nullptr) images_.FreeLibrary(image);
        return 0;
    }
    // Listed before DllMain runs, because AddImporter ignores importers it cannot find and the
    // module may resolve imports while starting.
    modules_.push_back({code, image, dllMain, 1, {}});
    if (CallDllMain(dllMain, image, kProcessAttach) == 0) {
        Remove(code);
        host_.transcript().Note("module " + code + " refused to start");
        images_.FreeLibrary(image);
        // Imports resolved during the failed start are dropped, which may close modules that
        // nothing else holds.
        ReleaseImports(code);
        return 0;
    }
    host_.transcript().Note("loaded " + code);
    return 1;
}

// The code must be loaded, since the lookup result is used unchecked.
Loader::Loaded Loader::Remove(const std::string& code) {
    auto found = modules_.begin() + (Lookup(code) - modules_.data());
    Loaded removed = std::move(*found);
    modules_.erase(found);
    return removed;
}

void Loader::ReleaseImports(const std::string& importer) {
    // Codes are gathered first because Close changes modules_ during the walk. Each is looked up
    // again, as closing one may already have closed the next. If A has count 0 and only B imports
    // from it, closing B closes A.
    std::vector<std::string> freed;
    for (Loaded& module : modules_)
        if (module.importers.erase(importer) && module.importers.empty() && module.count == 0)
            freed.push_back(module.code);
    for (const std::string& code : freed)
        if (Lookup(code) != nullptr) Close(code);
}

void Loader::Close(const std::string& code) {
    // Removed before the detach call, so a lookup made during it no longer finds the module. The
    // argument may refer to the removed entry's own string, as it does from UnloadAll, so only
    // closing.code is used afterwards.
    Loaded closing = Remove(code);
    CallDllMain(closing.dllMain, closing.image, kProcessDetach);
    images_.FreeLibrary(closing.image);
    host_.transcript().Note("unloaded " + closing.code);
    ReleaseImports(closing.code);
}

int Loader::Unload(const std::string& code) {
    Loaded* module = Lookup(code);
    if (module == nullptr || module->count == 0) return 0;
    // With importers left, the module stays at count 0 and the call still returns 1;
    // ReleaseImports closes it later.
    if (--module->count > 0 || !module->importers.empty()) return 1;
    Close(code);
    return 1;
}

void Loader::UnloadAll() {
    // Load counts are ignored here. The search starts afresh each round because one Close can
    // remove several modules.
    while (!modules_.empty()) {
        // The last loaded module that no loaded module imports from (in a cycle, the last loaded).
        auto free =
            std::find_if(modules_.rbegin(), modules_.rend(), [](const Loaded& m) { return m.importers.empty(); });
        Close(free == modules_.rend() ? modules_.back().code : free->code);
    }
}

void Loader::AddImporter(const std::string& code, const std::string& importer) {
    Loaded* module = Lookup(code);
    if (module != nullptr && Lookup(importer) != nullptr && module != Lookup(importer))
        module->importers.insert(importer);
}

void* Loader::Find(const std::string& code) const {
    const Loaded* module = Lookup(code);
    return module ? module->image : nullptr;
}

Loader::MainProcedure Loader::FindMain(const std::string& code) const {
    void* image = Find(code);
    return image ? reinterpret_cast<MainProcedure>(images_.GetProcAddress(image, "_DornMain")) : nullptr;
}

int Loader::LoadCount(const std::string& code) const {
    const Loaded* module = Lookup(code);
    return module ? module->count : 0;
}

}  // namespace velta::host
