// Start-up and shut-down of a module: what runs when the host attaches and detaches the library.
#include <exception>

#include "binders.h"
#include "linker_internal.h"
#include "system_access.h"
#include "velta/dictionaries.h"
#include "velta/exit_checks.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/tables.h"

namespace velta::rt {

IMeroModule* g_meroModule;
IMeroWindow* g_meroWindow;
const ModuleTermFn g_moduleTermCell = &ModuleTerm;

namespace {

IMeroDataManager* g_dataManager;

constexpr uint32_t kOpenMode = 2;
constexpr uint32_t kOpenWorkBlock = 0x40;

int ModuleCmdCallback(int command, int argument) {
    if (command == 1) CloseModuleBases(argument);
    if (command == 2) OpenModuleBases(argument);
    return 0;
}

// Binds the host's window system through the host executable; without it the module cannot run.
void InitWindowSystem() {
    const SystemApi* sys = Sys();
    void* host = sys ? sys->GetModuleHandle(kHostExecutable) : nullptr;
    auto initWindow = host ? reinterpret_cast<InitWindowFn>(sys->GetProcAddress(host, "s_InitWindow")) : nullptr;
    if (initWindow != nullptr) g_meroWindow = initWindow(0);
    if (g_meroWindow != nullptr) return;
    if (sys == nullptr) std::terminate();
    sys->MessageBox("Ошибка инициализации оконной подсистемы", "Ошибка", kBoxIconError);
    sys->ExitProcess(1);
}

int ModuleInit(IMeroEnv*) {
    g_moduleRecord.exports.list = kModuleFrame.exports;
    _CheckSystemVersion();
    if (kModuleFrame.exports != nullptr) XLinkRegisterModule(&g_moduleRecord.exports);
    maltorn::s_MM_RegisterCmdFun_(g_moduleRecord.code, ModuleCmdCallback);
    InitWindowSystem();
    OpenModuleBases(0);
    if (kModuleFrame.temporaryTable != nullptr) XOpenEx(kModuleFrame.temporaryTable, kOpenMode | kOpenTemporaryTable);
    if (kModuleFrame.linkedDictionaries != nullptr) XLinkPicList(kModuleFrame.linkedDictionaries);
    if (kModuleFrame.init != nullptr) kModuleFrame.init();
    if (kModuleFrame.linkAtStartup) XEnvLink();
    return 0;
}

}  // namespace

void OpenModuleBases(int argument) {
    for (TableDescr* table : kModuleFrame.lifetimeTables) maltorn::s_OpenBase_(table, argument, kOpenMode);
    if (kModuleFrame.workBlock != nullptr) XOpenEx(kModuleFrame.workBlock, kOpenMode | kOpenWorkBlock);
}

// Closes in the module's close order, or in the order the tables were opened.
void CloseModuleBases(int argument) {
    std::span<TableDescr* const> tables =
        kModuleFrame.closeOrder.empty() ? kModuleFrame.lifetimeTables : kModuleFrame.closeOrder;
    for (TableDescr* table : tables) maltorn::s_CloseBase_(table, argument);
    if (kModuleFrame.workBlock != nullptr) XClose(kModuleFrame.workBlock);
}

IMeroDataManager* GetDataManager() {
    if (g_dataManager == nullptr && g_meroEnv != nullptr) g_meroEnv->CreateDataManager(g_meroModule, 1, &g_dataManager);
    return g_dataManager;
}

void ReleaseDataManager() {
    if (g_dataManager != nullptr) g_dataManager->Release();
    g_dataManager = nullptr;
}

void ModuleTerm() {
    if (kModuleFrame.term != nullptr) kModuleFrame.term();
    CloseModuleBases(0);
    if (kModuleFrame.temporaryTable != nullptr) XClose(kModuleFrame.temporaryTable);
    if (kModuleFrame.linkAtStartup) XEnvUnlink();
    s_SysCheckExitModule();
    XLinkUnregisterModule(g_moduleRecord.code);
}

// A module that lacks a platform interface would call through it later, and one without an
// environment cannot register at all: the host is told to refuse it (answer 0) instead.
int AttachModule(void* instance) {
    LoadPlatformDirectory();
    if (!BindPlatformInterfaces() || g_meroEnv == nullptr ||
        g_meroEnv->RegisterModule(instance, g_moduleRecord.code, DictionaryChain(), &g_meroModule) != S_OK) {
        ReleasePlatformInterfaces();
        return 0;
    }
    ModuleInit(g_meroEnv);
    return 1;
}

void DetachModule() {
    ModuleTerm();
    ReleaseDataManager();
    if (g_meroModule != nullptr) g_meroModule->Release();
    g_meroModule = nullptr;
    ReleasePlatformInterfaces();
}

}  // namespace velta::rt
