// The register's run: the task state read, checked and written back around the window.
#include "flow_register.h"

#include "task_state.h"
#include "velta/abi/procs/jorval.h"
#include "velta/abi/procs/quentar.h"
#include "velta/proc.h"
#include "velta/procs/maltorn.h"

namespace velta::dobrant {
namespace {

constexpr int kFinanceEnvironment = 56;

FlowTaskState g_taskState;

}  // namespace

void RunFlowRegister() {
    static rt::Proxy<decl::quentar::s_InitModule_> s_InitModule_;
    static rt::Proxy<decl::quentar::s_TermModule_> s_TermModule_;
    static rt::Proxy<decl::jorval::f_CheckEnv_> f_CheckEnv_;
    if (SystemInfo* info = maltorn::s_GetDornInfo_()) info->taskCode = kFlowTask;
    if (s_InitModule_(&g_taskState, sizeof g_taskState, 0, 0) == 0) return;
    if (f_CheckEnv_(kFinanceEnvironment) != 0) CheckWorkingDates(g_taskState, maltorn::s_GetSrvDateTime_(0));
    s_TermModule_(&g_taskState, sizeof g_taskState, 0);
}

}  // namespace velta::dobrant
