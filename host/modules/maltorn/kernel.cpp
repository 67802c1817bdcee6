/*
 * Fills the MALTORN procedure table that modules link against and keeps the state behind it. The
 * procedure bodies are static and take no kernel argument, so each one that needs state finds it
 * through the host that is current at the call. A module is first asked for by name, which yields
 * a descriptor; the descriptor then loads or unloads it through the host's loader. Callbacks and
 * arenas that modules register are kept by name, and the host later reaches them through
 * SendCommand and Arena.
 */
#include "kernel.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "core/host.h"
#include "core/linker.h"
#include "core/loader.h"
#include "core/module_call.h"
#include "platform/platform.h"
#include "system/system_layer.h"
#include "tables/server_date.h"
#include "tables/table_procedures.h"
#include "windows/window_system.h"

namespace velta::host {

namespace {

namespace maltorn = decl::maltorn;

// The kernel belongs to the current host, so a procedure body needs a current host before it can
// touch kernel state.
Kernel& Current() { return Host::Current()->kernel(); }
Host& CurrentHost() { return *Host::Current(); }

IMeroWindow* InitWindow(int) { return &CurrentHost().windows(); }

// A module of the module directory, loaded or not; other codes may name host modules.
bool IsLibraryModule(const std::string& module) {
    Host& host = CurrentHost();
    // The loader is asked first, so a module that is already loaded counts even when no file of
    // that name lies in the directory.
    return host.loader().Find(module) || std::filesystem::exists(host.config().moduleDir / (module + ".so"));
}

// A DBF header keeps its record count as four little-endian bytes at offset 4.
int32_t DbfRecordCount(const char* file, int) {
    if (file == nullptr) return 0;
    std::ifstream in(file, std::ios::binary);
    unsigned char header[8] = {};
    // A file that is missing or shorter than eight bytes counts as having no records.
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return 0;
    // The bytes are joined by hand, so the result does not depend on the machine's byte order: 2C
    // 01 00 00 gives 44 + 1 * 256 = 300. The top byte is widened to unsigned first, because
    // shifting it as an int could run into the sign bit.
    const uint32_t count = header[4] | header[5] << 8 | header[6] << 16 | static_cast<uint32_t>(header[7]) << 24;
    return static_cast<int32_t>(count);
}

}  // namespace

Kernel::Kernel(Host& host) : host_(host) {
    ProcedureTable& maltorn = host.linker().HostModule("MALTORN");
    maltorn.Add<maltorn::s_GetDornInfo_, &Kernel::GetDornInfo>();
    maltorn.Add<maltorn::s_SysMsgBox_, &Kernel::SysMsgBox>();
    AddTableProcedures(maltorn);
    AddServerDate(maltorn);
    maltorn.Add<maltorn::s_MM_RegisterCmdFun_, &Kernel::RegisterCmdFun>();
    maltorn.Add<maltorn::s_MM_LinkPicReg_, &Kernel::LinkPicReg>();
    maltorn.Add<maltorn::s_MM_ListPicMod_, &Kernel::ListPicMod>();
    maltorn.Add<maltorn::s_MM_LoadModule_, &Kernel::LoadModule>();
    maltorn.Add<maltorn::s_MM_UnloadModule_, &Kernel::UnloadModule>();
    maltorn.Add<maltorn::s_MM_GetModuleDescr_, &Kernel::GetModuleDescr>();
    maltorn.Add<maltorn::s_MM_LoadModuleDescr_, &Kernel::LoadModuleDescr>();
    maltorn.Add<maltorn::s_MM_UnloadModuleDescr_, &Kernel::UnloadModuleDescr>();
    maltorn.Add<maltorn::s_MM_RegisterArena_, &Kernel::RegisterArena>();
    maltorn.Add<maltorn::s_MM_UnRegisterArena_, &Kernel::UnRegisterArena>();
    maltorn.Add<maltorn::s_DBF_GetRecCount_, &DbfRecordCount>();
    maltorn.Add<maltorn::s_Sys_Random_, &Kernel::SysRandom>();
    // This one is exported under the host executable's name and not through the MALTORN table. It
    // passes as an untyped address, so the compiler will not notice here if InitWindow's signature
    // changes.
    host.system().SetHostExport(kHostExecutable, "s_InitWindow", reinterpret_cast<void*>(&InitWindow));
    // Host modules that a module binds by descriptor before it calls them.
    for (const char* module : {"BELTRO", "NUBRAL", "NORGAI", "NORGAF"}) host.linker().HostModule(module);
}

// True says only that a callback was called; what the module made of the command is not reported.
bool Kernel::SendCommand(const std::string& module, int command, int argument) {
    auto it = commandCallbacks_.find(module);
    if (it == commandCallbacks_.end()) return false;
    // The callback of a module that was unloaded, or refused at start-up, lies in a closed library.
    if (host_.loader().Find(module) == nullptr) {
        // The entry goes for good, so a module that is loaded again has to register its callback
        // anew.
        commandCallbacks_.erase(it);
        return false;
    }
    // Stays in scope until the callback has returned.
    ModuleCall call(host_);
    it->second(command, argument);
    return true;
}

// Hands out the very pointer the module registered, not a copy, so it is of use only while the
// module keeps that arena.
const ModuleExports* Kernel::Arena(const std::string& name) const {
    auto it = arenas_.find(name);
    return it == arenas_.end() ? nullptr : it->second;
}

SystemInfo* Kernel::GetDornInfo() { return &CurrentHost().systemInfo(); }

// Nobody is asked: the box goes to the transcript and the answer is 1 at once. A null title or
// text is written as an empty one.
int Kernel::SysMsgBox(const char* title, const char* text) {
    CurrentHost().transcript().Box(title ? title : "", text ? text : "");
    return 1;
}

int Kernel::RegisterCmdFun(const char* module, maltorn::CommandCallback callback) {
    if (module == nullptr) return 0;
    // A second registration for the same module replaces the first.
    Current().commandCallbacks_[module] = callback;
    return 1;
}

int32_t Kernel::SysRandom() {
    Kernel& kernel = Current();
    // A set value is repeated on every call. Otherwise the generator's 32 unsigned bits are read
    // as signed, so negative numbers occur: 4294967295 comes out as -1.
    return kernel.random_ ? *kernel.random_ : static_cast<int32_t>(kernel.generator_());
}

// Accepts the link but keeps nothing; ListPicMod takes its list from the platform's dictionaries
// instead.
int Kernel::LinkPicReg(const char*, PIC* const*) { return 1; }

// The answer lives until the module's next ask.
PIC* const* Kernel::ListPicMod(const char* module) {
    if (module == nullptr) return nullptr;
    std::vector<PIC*> linked = CurrentHost().platform().dictionaries().LinkedOf(module);
    if (linked.empty()) return nullptr;
    // The caller gets no count, so a null entry ends the array: two dictionaries make three
    // entries.
    linked.push_back(nullptr);
    std::vector<PIC*>& kept = Current().linkedDictionaries_[module];
    // The array must outlive this call, so it moves into the map. Another module's ask leaves it
    // in place, while the next non-empty answer for this module frees it.
    kept = std::move(linked);
    return kept.data();
}

int Kernel::LoadModule(const char* module) { return module ? CurrentHost().loader().Load(module) : 0; }
int Kernel::UnloadModule(const char* module) { return module ? CurrentHost().loader().Unload(module) : 0; }

// The kernel knows a module by name when it is loaded, its library is in the module directory or
// it is a host module.
maltorn::ModuleDescr* Kernel::GetModuleDescr(const char* module) {
    if (module == nullptr) return nullptr;
    Host& host = CurrentHost();
    auto& descriptors = Current().descriptors_;
    // Repeated asks for a name give the same descriptor. Nothing erases from this map, so the
    // pointer holds as long as the kernel does.
    if (auto it = descriptors.find(module); it != descriptors.end()) return it->second.get();
    // An unknown name is not remembered, so a library put into the directory later is found by the
    // next ask.
    if (!IsLibraryModule(module) && !host.linker().HasHostModule(module)) return nullptr;
    auto& slot = descriptors[module];
    slot = std::make_unique<maltorn::ModuleDescr>(maltorn::ModuleDescr{module});
    return slot.get();
}

// A library module is loaded by the loader; a host module is always there. The fail-to-load switch
// refuses either.
int Kernel::LoadModuleDescr(maltorn::ModuleDescr* descriptor) {
    if (descriptor == nullptr) return 0;
    // Only loading by descriptor looks at the refusals; LoadModule by name goes straight to the
    // loader.
    if (Current().refused_.contains(descriptor->name)) {
        CurrentHost().transcript().Note("module " + descriptor->name + " refused to load");
        return 0;
    }
    return IsLibraryModule(descriptor->name) ? LoadModule(descriptor->name.c_str()) : 1;
}
// The descriptor itself stays valid after the unload and can be used to load the module again.
int Kernel::UnloadModuleDescr(maltorn::ModuleDescr* descriptor) {
    if (descriptor == nullptr) return 0;
    return IsLibraryModule(descriptor->name) ? UnloadModule(descriptor->name.c_str()) : 1;
}

int Kernel::RegisterArena(const ModuleExports* arena) {
    if (arena == nullptr || arena->registrationName == nullptr) return 0;
    // The arena's own name is the key, and a later arena of the same name takes the place of the
    // earlier one.
    Current().arenas_[arena->registrationName] = arena;
    return 1;
}

int Kernel::UnRegisterArena(const ModuleExports* arena) {
    if (arena == nullptr || arena->registrationName == nullptr) return 0;
    // The entry is found by name, not by address, and the answer is 0 when nothing was registered
    // under it.
    return Current().arenas_.erase(arena->registrationName) ? 1 : 0;
}

}  // namespace velta::host
