// The register's run: the task state read, checked and written back around the window.
#include "flow_register.h"

#include "flow_tables.h"
#include "obligation_tables.h"
#include "register_window.h"
#include "task_state.h"
#include "velta/abi/procs/brisel.h"
#include "velta/abi/procs/jorval.h"
#include "velta/abi/procs/quentar.h"
#include "velta/proc.h"
#include "velta/procs/maltorn.h"
#include "velta/source_file.h"
#include "velta/tables.h"
#include "work_bases.h"

namespace velta::dobrant {
namespace {

namespace ob = obligations;

constexpr int kFinanceEnvironment = 56;
constexpr int kFirstOpenPeriodKind = 6;
constexpr uint32_t kOrgUnitNames = 459272;
constexpr int kOrgUnitNameEntry = 6;
constexpr uint32_t kCommitmentRecordIndex = 2;

// The first three tables use their index 1. RubRec is read through index 2, which is defined on
// RubRec_Rcd only if the table lacks it, so repeated runs do not define it again.
void SelectIndexes() {
    for (TableDescr* table : {&g_finFlowTable, &g_flowPayTable, &ob::g_bnkDocRTable})
        rt::XSetIndex(table, 1, VELTA_SOURCE_FILE, __LINE__);
    if (rt::XHasIndex(&ob::g_rubRecTable, kCommitmentRecordIndex) == 0)
        rt::XDefineIndex(&ob::g_rubRecTable, kCommitmentRecordIndex, "RubRec_Rcd");
    rt::XSelectIndex(&ob::g_rubRecTable, kCommitmentRecordIndex);
}

// The working bases are opened before the dates are checked and closed only after the window
// returns, so they stay open for as long as the user works in it.
void RunWindow() {
    static rt::Proxy<decl::brisel::f_FindFirstOpenedPeriodAll_> f_FindFirstOpenedPeriodAll_;
    static rt::Proxy<decl::quentar::s_SysReadNm_> s_SysReadNm_;
    const uint16_t firstOpen = f_FindFirstOpenedPeriodAll_(kFirstOpenPeriodKind, 0);
    SelectIndexes();
    OpenWorkingBases();
    CheckWorkingDates(g_taskState, maltorn::s_GetSrvDateTime_(0));
    s_SysReadNm_(kOrgUnitNames, kOrgUnitNameEntry, g_filter.orgUnitName, 0);
    RunRegisterWindow(firstOpen);
    CloseWorkingBases();
}

}  // namespace

// The task code is set before the module is initialised, and skipped when there is no system
// information. If s_InitModule_ returns 0 nothing else runs, s_TermModule_ included; if the
// environment check returns 0 the window is skipped but the module is still terminated, so every
// successful start has its end.
void RunFlowRegister() {
    static rt::Proxy<decl::quentar::s_InitModule_> s_InitModule_;
    static rt::Proxy<decl::quentar::s_TermModule_> s_TermModule_;
    static rt::Proxy<decl::jorval::f_CheckEnv_> f_CheckEnv_;
    if (SystemInfo* info = maltorn::s_GetDornInfo_()) info->taskCode = kFlowTask;
    if (s_InitModule_(&g_taskState, sizeof g_taskState, 0, 0) == 0) return;
    if (f_CheckEnv_(kFinanceEnvironment) != 0) RunWindow();
    s_TermModule_(&g_taskState, sizeof g_taskState, 0);
}

}  // namespace velta::dobrant
