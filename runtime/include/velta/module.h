// The module frame: what a module declares about itself, and the run time's start-up, shut-down
// and environment link count.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "velta/abi/fd.h"
#include "velta/abi/platform.h"
#include "velta/abi/records.h"
#include "velta/proc.h"

namespace velta::rt {

// What differs between modules; everything else of start-up and shut-down is the frame's.
struct ModuleFrame {
    const ExportEntry* exports = nullptr;         // registered with the linker; null: none
    std::span<TableDescr* const> lifetimeTables;  // opened through the kernel for the module's life
    bool linkAtStartup = false;                   // raise the environment link count at start-up
    PIC* const* linkedDictionaries = nullptr;     // null-terminated, linked at start-up; null: none
    void (*init)() = nullptr;                     // the module's own steps after the frame's
    void (*term)() = nullptr;                     // the module's own steps once its tables are closed
    void (*beforeClose)() = nullptr;              // the module's own steps before its tables close
    TableDescr* workBlock = nullptr;              // opened with the lifetime tables; null: none
    TableDescr* temporaryTable = nullptr;         // opened at start-up, closed at shut-down; null: none
    std::span<TableDescr* const> closeOrder;      // the lifetime tables in the order they close; empty: as opened
    // A lifetime table opens and closes only when this answers true; null: every one.
    bool (*keepsTable)(const TableDescr*) = nullptr;
    // A module's own start-up and shut-down in place of the frame's: the library entry still binds
    // the platform, registers with the environment, checks the version and releases at detach, but
    // registers nothing with the linker, opens no table and raises no link count for it. The
    // start-up's answer is not read.
    int (*startUp)(IMeroModule* module) = nullptr;
    void (*shutDown)() = nullptr;
};

// Defined by every module: its frame, and its record through VELTA_MODULE_RECORD.
extern const ModuleFrame kModuleFrame;

void ModuleTerm();
extern const ModuleTermFn g_moduleTermCell;

// The attach and detach steps that the library entry runs.
int AttachModule(void* instance);
void DetachModule();

// Unregisters the module from the module linker, as a module's own shut-down ends.
int XLinkUnregisterModule(const char* code);

// Binds the host's window system; when it does not bind, the user is told and the process ends.
void InitWindowSystem();

// The module's environment link count; an unlink answers the count it leaves.
void XEnvLink(int ignored = 0);
uint16_t XEnvUnlink();
uint16_t EnvLinkCount();
// Raises the link count for its scope and drops it on every way out.
class EnvLinkScope {
public:
    EnvLinkScope() { XEnvLink(); }
    ~EnvLinkScope() { XEnvUnlink(); }
    EnvLinkScope(const EnvLinkScope&) = delete;
    EnvLinkScope& operator=(const EnvLinkScope&) = delete;
};

// Open and close the lifetime tables and the work block; the argument goes to the kernel
// unchanged. Opening reports each table that does not open and then answers false.
bool OpenModuleBases(int argument);
void CloseModuleBases(int argument);

IMeroDataManager* GetDataManager();
void ReleaseDataManager();

// The platform interfaces of this module, bound at attach and released at detach.
extern IMeroCore* g_meroCore;
extern IMeroConv* g_meroConv;
extern IMeroStack* g_meroStack;
extern IMeroDB* g_meroDB;
extern IMeroEnv* g_meroEnv;
extern IMeroFormat* g_meroFormat;
extern IMeroBaseService* g_meroBaseService;
extern IMeroModule* g_meroModule;
extern IMeroWindow* g_meroWindow;
extern char g_platformDirectory[200];

}  // namespace velta::rt

// Defines the module record. `term` is Direct (the record names ModuleTerm) or Cell (the record
// names a cell that holds it).
#define VELTA_MODULE_RECORD(code_, title_, author_, term_) \
    VELTA_MODULE_RECORD_BLOCK(code_, title_, author_, term_, code_)
// The same with the exports block under a name of its own (an arena's name).
#define VELTA_MODULE_RECORD_BLOCK(code_, title_, author_, term_, block_)                 \
    namespace velta::rt {                                                                \
    ModuleDescriptor g_moduleRecord = {VELTA_TERM_ENTRY_##term_, code_, title_, author_, \
                                       ModuleExports{0, block_, nullptr}};               \
    }
#define VELTA_TERM_ENTRY_Direct reinterpret_cast<const void*>(&::velta::rt::ModuleTerm)
#define VELTA_TERM_ENTRY_Cell static_cast<const void*>(&::velta::rt::g_moduleTermCell)
