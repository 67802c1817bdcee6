// Procedures of the host's kernel module MALTORN.
#pragma once

#include <cstdarg>

#include "velta/fd.h"
#include "velta/proc.h"

namespace velta::decl::maltorn {

VELTA_PROCEDURE(MALTORN, s_GetDornInfo_, SystemInfo*());
VELTA_PROCEDURE(MALTORN, s_SysMsgBox_, int(const char* title, const char* text));
VELTA_PROCEDURE(MALTORN, s_OpenBase_, int(TableDescr* table, int argument, int mode, const char* module));
VELTA_PROCEDURE(MALTORN, s_CloseBase_, int(TableDescr* table, int argument, const char* module));

// Module manager.
using CommandCallback = int (*)(int command, int argument);
struct ModuleDescr;  // the kernel's handle of a module known by name
struct ArenaRecord;  // an arena registration, defined by the module that registers it
VELTA_PROCEDURE(MALTORN, s_MM_RegisterCmdFun_, int(const char* module, CommandCallback callback));
VELTA_PROCEDURE(MALTORN, s_MM_LinkPicReg_, int(const char* module, PIC* const* dictionaries));
VELTA_PROCEDURE(MALTORN, s_MM_LoadModule_, int(const char* module));
VELTA_PROCEDURE(MALTORN, s_MM_UnloadModule_, int(const char* module));
VELTA_PROCEDURE(MALTORN, s_MM_GetModuleDescr_, ModuleDescr*(const char* module));
VELTA_PROCEDURE(MALTORN, s_MM_LoadModuleDescr_, int(ModuleDescr* descriptor));
VELTA_PROCEDURE(MALTORN, s_MM_UnloadModuleDescr_, int(ModuleDescr* descriptor));
VELTA_PROCEDURE(MALTORN, s_MM_RegisterArena_, int(const ModuleExports* arena));
VELTA_PROCEDURE(MALTORN, s_MM_UnRegisterArena_, int(const ModuleExports* arena));

}  // namespace velta::decl::maltorn

namespace velta::maltorn {

inline rt::Proxy<decl::maltorn::s_GetDornInfo_> s_GetDornInfo_;
inline rt::Proxy<decl::maltorn::s_SysMsgBox_> s_SysMsgBox_;
inline rt::Proxy<decl::maltorn::s_MM_RegisterCmdFun_> s_MM_RegisterCmdFun_;
inline rt::Proxy<decl::maltorn::s_MM_LinkPicReg_> s_MM_LinkPicReg_;
inline rt::Proxy<decl::maltorn::s_MM_LoadModule_> s_MM_LoadModule_;
inline rt::Proxy<decl::maltorn::s_MM_UnloadModule_> s_MM_UnloadModule_;
inline rt::Proxy<decl::maltorn::s_MM_GetModuleDescr_> s_MM_GetModuleDescr_;
inline rt::Proxy<decl::maltorn::s_MM_LoadModuleDescr_> s_MM_LoadModuleDescr_;
inline rt::Proxy<decl::maltorn::s_MM_UnloadModuleDescr_> s_MM_UnloadModuleDescr_;
inline rt::Proxy<decl::maltorn::s_MM_RegisterArena_> s_MM_RegisterArena_;
inline rt::Proxy<decl::maltorn::s_MM_UnRegisterArena_> s_MM_UnRegisterArena_;

// The table opens and closes carry the calling module's code as their last argument.
inline int s_OpenBase_(TableDescr* table, int argument, int mode) {
    static rt::Proxy<decl::maltorn::s_OpenBase_> proxy;
    return proxy(table, argument, mode, rt::g_moduleRecord.code);
}
inline int s_CloseBase_(TableDescr* table, int argument) {
    static rt::Proxy<decl::maltorn::s_CloseBase_> proxy;
    return proxy(table, argument, rt::g_moduleRecord.code);
}

}  // namespace velta::maltorn
