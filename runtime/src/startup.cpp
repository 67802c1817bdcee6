// Start-up and shut-down of a module: what runs when the host attaches and detaches the library.
#include <exception>

#include "binders.h"
#include "linker_internal.h"
#include "velta/dictionaries.h"
#include "velta/error.h"
#include "velta/exchange.h"
#include "velta/exit_checks.h"
#include "velta/kept_query.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/system_access.h"
#include "velta/tables.h"

namespace velta::rt {

IMeroModule* g_meroModule;
IMeroWindow* g_meroWindow;
const ModuleTermFn g_moduleTermCell = &ModuleTerm;

namespace {

IMeroDataManager* g_dataManager;

// Each node goes to the head of the list when it is defined.
struct BinderRegistration {
    BinderNode node;
    BinderRegistration(void** global, bool (*binder)(IMeroUnknown*)) : node{nullptr, global, 0, binder} {
        *global = nullptr;
        AddInterfaceBinder(node);
    }
};

template <class I>
void** GlobalCell(I*& global) {
    return reinterpret_cast<void**>(&global);
}

// Definition order is the order of the original initialisers: core, conversion, stack, database,
// environment, format, base service. Binding walks them from the head, i.e. in reverse. They run
// before the module's own static initialisers, which may still set a global to the marker -1.
#define VELTA_FIRST __attribute__((init_priority(200)))
VELTA_FIRST BinderRegistration g_bindCore{GlobalCell(g_meroCore), BindMeroCore};
VELTA_FIRST BinderRegistration g_bindConv{GlobalCell(g_meroConv), BindMeroConv};
VELTA_FIRST BinderRegistration g_bindStack{GlobalCell(g_meroStack), BindMeroStack};
VELTA_FIRST BinderRegistration g_bindDB{GlobalCell(g_meroDB), BindMeroDB};
VELTA_FIRST BinderRegistration g_bindEnv{GlobalCell(g_meroEnv), BindMeroEnv};
VELTA_FIRST BinderRegistration g_bindFormat{GlobalCell(g_meroFormat), BindMeroFormat};
VELTA_FIRST BinderRegistration g_bindBaseService{GlobalCell(g_meroBaseService), BindMeroBaseService};

constexpr uint32_t kOpenMode = 2;
constexpr uint32_t kOpenWorkBlock = 0x40;

int ModuleCmdCallback(int command, int argument) {
    if (command == 1) CloseModuleBases(argument);
    if (command == 2) OpenModuleBases(argument);
    return 0;
}

}  // namespace

// Through the host executable; without it the module cannot run.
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

namespace {

// A table that does not open is reported; the caller decides whether the module can go on.
bool Opened(TableDescr* table, int answer) {
    if (answer != 0) return true;
    VELTA_REPORT("OpenModuleBases", kReportAlways)
    ("Ошибка", "Не удалось открыть базу %s\nМодуль %s (%s)", table->name, g_moduleRecord.code, g_moduleRecord.author);
    return false;
}

bool OpenTemporaryTable() {
    TableDescr* table = kModuleFrame.temporaryTable;
    return table == nullptr || Opened(table, XOpenEx(table, kOpenMode | kOpenTemporaryTable));
}

void CloseTemporaryTable() {
    if (kModuleFrame.temporaryTable != nullptr) XClose(kModuleFrame.temporaryTable);
}

// False when a table the module lives on did not open: start-up then undoes what it did so far.
bool ModuleInit(IMeroEnv*) {
    g_moduleRecord.exports.list = kModuleFrame.exports;
    _CheckSystemVersion();
    if (kModuleFrame.exports != nullptr) XLinkRegisterModule(&g_moduleRecord.exports);
    maltorn::s_MM_RegisterCmdFun_(g_moduleRecord.code, ModuleCmdCallback);
    InitWindowSystem();
    const bool basesOpen = OpenModuleBases(0);
    if (!OpenTemporaryTable() || !basesOpen) {
        CloseModuleBases(0);
        CloseTemporaryTable();
        XLinkUnregisterModule(g_moduleRecord.code);
        return false;
    }
    if (kModuleFrame.linkedDictionaries != nullptr) XLinkPicList(kModuleFrame.linkedDictionaries);
    if (kModuleFrame.init != nullptr) kModuleFrame.init();
    if (kModuleFrame.linkAtStartup) XEnvLink();
    return true;
}

bool Keeps(const TableDescr* table) { return kModuleFrame.keepsTable == nullptr || kModuleFrame.keepsTable(table); }

void ReleaseModule() {
    ReleaseDataManager();
    if (g_meroModule != nullptr) g_meroModule->Release();
    g_meroModule = nullptr;
    ReleasePlatformInterfaces();
}

}  // namespace

bool OpenModuleBases(int argument) {
    bool all = true;
    for (TableDescr* table : kModuleFrame.lifetimeTables)
        if (Keeps(table)) all = Opened(table, maltorn::s_OpenBase_(table, argument, kOpenMode)) && all;
    if (TableDescr* block = kModuleFrame.workBlock)
        all = Opened(block, XOpenEx(block, kOpenMode | kOpenWorkBlock)) && all;
    return all;
}

// Closes in the module's close order, or in the order the tables were opened.
void CloseModuleBases(int argument) {
    std::span<TableDescr* const> tables =
        kModuleFrame.closeOrder.empty() ? kModuleFrame.lifetimeTables : kModuleFrame.closeOrder;
    for (TableDescr* table : tables)
        if (Keeps(table)) maltorn::s_CloseBase_(table, argument);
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
    if (kModuleFrame.shutDown != nullptr) return kModuleFrame.shutDown();
    if (kModuleFrame.beforeClose != nullptr) kModuleFrame.beforeClose();
    CloseModuleBases(0);
    CloseTemporaryTable();
    if (kModuleFrame.term != nullptr) kModuleFrame.term();
    if (kModuleFrame.linkAtStartup) XEnvUnlink();
    s_SysCheckExitModule();
    XLinkUnregisterModule(g_moduleRecord.code);
}

// A module that lacks a platform interface would call through it later, one without an
// environment cannot register at all, and one without its tables would work on closed ones: the
// host is told to refuse it (answer 0) instead.
int AttachModule(void* instance) {
    LoadPlatformDirectory();
    if (!BindPlatformInterfaces() || g_meroEnv == nullptr ||
        g_meroEnv->RegisterModule(instance, g_moduleRecord.code, DictionaryChain(), &g_meroModule) != S_OK) {
        ReleasePlatformInterfaces();
        return 0;
    }
    if (kModuleFrame.startUp != nullptr) {
        _CheckSystemVersion();
        kModuleFrame.startUp(g_meroModule);
        return 1;
    }
    if (ModuleInit(g_meroEnv)) return 1;
    ReleaseModule();
    return 0;
}

void DetachModule() {
    CloseKeptQueries();
    ModuleTerm();
    ExRelease();
    ReleaseModule();
}

}  // namespace velta::rt
