// The host's kernel module MALTORN: system information, boxes, lifetime tables and the module
// manager.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/names.h"
#include "velta/abi/procs/maltorn.h"

namespace velta::decl::maltorn {
// The kernel's handle of a module known by name.
struct ModuleDescr {
    std::string name;
};
}  // namespace velta::decl::maltorn

namespace velta::host {

class Host;

class Kernel {
public:
    explicit Kernel(Host& host);

    // Sends a command to a module's registered command callback; false when it has none.
    bool SendCommand(const std::string& module, int command, int argument);
    const ModuleExports* Arena(const std::string& name) const;
    // The fail-to-load switch: loading the module by its descriptor answers 0 from now on.
    void RefuseLoading(const std::string& module) { refused_.insert(module); }
    // The value s_Sys_Random_ answers from now on; until one is set, the generator's next.
    void SetRandom(int32_t value) { random_ = value; }

    // Procedure bodies, reached through the linker.
    static SystemInfo* GetDornInfo();
    static int SysMsgBox(const char* title, const char* text);
    static int RegisterCmdFun(const char* module, decl::maltorn::CommandCallback callback);
    static int LinkPicReg(const char* module, PIC* const* dictionaries);
    static PIC* const* ListPicMod(const char* module);
    static int LoadModule(const char* module);
    static int UnloadModule(const char* module);
    static decl::maltorn::ModuleDescr* GetModuleDescr(const char* module);
    static int LoadModuleDescr(decl::maltorn::ModuleDescr* descriptor);
    static int UnloadModuleDescr(decl::maltorn::ModuleDescr* descriptor);
    static int RegisterArena(const ModuleExports* arena);
    static int UnRegisterArena(const ModuleExports* arena);
    static int32_t SysRandom();

private:
    Host& host_;
    std::map<std::string, decl::maltorn::CommandCallback, CaseLess> commandCallbacks_;
    std::map<std::string, const ModuleExports*, CaseLess> arenas_;
    // Per module the last answer of s_MM_ListPicMod_.
    std::map<std::string, std::vector<PIC*>, CaseLess> linkedDictionaries_;
    std::map<std::string, std::unique_ptr<decl::maltorn::ModuleDescr>, CaseLess> descriptors_;
    std::set<std::string, CaseLess> refused_;
    std::optional<int32_t> random_;
    std::mt19937 generator_{std::random_device{}()};
};

}  // namespace velta::host
