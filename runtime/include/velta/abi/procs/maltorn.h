// Procedures of the host's kernel module MALTORN.
#pragma once

#include <cstdarg>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::maltorn {

VELTA_PROCEDURE(MALTORN, s_GetDornInfo_, SystemInfo*());
VELTA_PROCEDURE(MALTORN, s_SysMsgBox_, int(const char* title, const char* text));
// The database server's date (platform day number); the argument is not read.
VELTA_PROCEDURE(MALTORN, s_GetSrvDateTime_, uint16_t(int reserved));
// A random value of the kernel's generator.
VELTA_PROCEDURE(MALTORN, s_Sys_Random_, int32_t());
// Runs the statements of a script file on the server; non-zero when they ran.
VELTA_PROCEDURE(MALTORN, s_SQL_ExecuteScriptFile_, uint8_t(const char* path));
VELTA_PROCEDURE(MALTORN, s_OpenBase_, int(TableDescr* table, int argument, int mode, const char* module));
VELTA_PROCEDURE(MALTORN, s_CloseBase_, int(TableDescr* table, int argument, const char* module));
// A lifetime table that the kernel opens at its first use, and its close.
VELTA_PROCEDURE(MALTORN, s_DelayOpenBase_, int(TableDescr* table, int argument, const char* module));
VELTA_PROCEDURE(MALTORN, s_DelayCloseBase_, int(TableDescr* table, int argument, const char* module));

// Module manager.
using CommandCallback = int (*)(int command, int argument);
struct ModuleDescr;  // the kernel's handle of a module known by name
struct ArenaRecord;  // an arena registration, defined by the module that registers it
VELTA_PROCEDURE(MALTORN, s_MM_RegisterCmdFun_, int(const char* module, CommandCallback callback));
VELTA_PROCEDURE(MALTORN, s_MM_LinkPicReg_, int(const char* module, PIC* const* dictionaries));
// The dictionaries the module has linked, in link order, as a null-terminated list; null when none.
VELTA_PROCEDURE(MALTORN, s_MM_ListPicMod_, PIC* const*(const char* module));
VELTA_PROCEDURE(MALTORN, s_MM_LoadModule_, int(const char* module));
VELTA_PROCEDURE(MALTORN, s_MM_UnloadModule_, int(const char* module));
VELTA_PROCEDURE(MALTORN, s_MM_GetModuleDescr_, ModuleDescr*(const char* module));
VELTA_PROCEDURE(MALTORN, s_MM_LoadModuleDescr_, int(ModuleDescr* descriptor));
VELTA_PROCEDURE(MALTORN, s_MM_UnloadModuleDescr_, int(ModuleDescr* descriptor));
VELTA_PROCEDURE(MALTORN, s_MM_RegisterArena_, int(const ModuleExports* arena));
VELTA_PROCEDURE(MALTORN, s_MM_UnRegisterArena_, int(const ModuleExports* arena));
// The number of records the header of a DBF file gives; 0 when it cannot be read.
VELTA_PROCEDURE(MALTORN, s_DBF_GetRecCount_, int32_t(const char* file, int reserved));

// The kernel's resource lock, seen by every process of the catalogue: here an analytic item being
// created, by card, level and reference.
struct ResourceLock {
    // Non-zero when the lock is now the caller's.
    int (*lock)(int16_t card, uint8_t level, int32_t reference);
    void (*unlock)(int16_t card, uint8_t level, int32_t reference);
};
VELTA_PROCEDURE(MALTORN, s_GetResLock_, ResourceLock*());

}  // namespace velta::decl::maltorn
