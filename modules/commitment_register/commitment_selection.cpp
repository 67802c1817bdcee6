/*
 * Runs the commitments page as a modal form and returns the commitment its grid stands on at OK.
 * For that time the system's task code is switched to the register's, the register's saved state
 * is loaded, and the page's grid works without marks. Afterwards these steps are undone, and the
 * state is saved before the caller's task code returns.
 */
#include "commitment_selection.h"

#include "commitments_page.h"
#include "obligation_tables.h"
#include "page_handlers.h"
#include "page_selection.h"
#include "register_window.h"
#include "task_state.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/quentar.h"
#include "velta/form_frame.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/proxies.h"
#include "velta/tables.h"

namespace velta::ardelin {

namespace {

rt::FormFrame<> g_form("FIN\\wRubRecD");

int32_t g_chosen = 0;

// The row is taken at OK: the grid ends with the form.
int RubRecSelProc(int event, intptr_t argument) {
    // The page's handler goes first, since at opening it starts the grid from which the choice is
    // read later.
    const int answer = RubRecPageProc(event, argument);
    if (event == kEventOpened) OpenRegisterControls(false);
    if (event == kEventOk) g_chosen = CommitmentsPageGrid().CurrentCommitment();
    if (event == kEventOk || event == kEventCancel) rt::XEndForm(event);
    return answer;
}

void LoadSaveState(int save, uint32_t user) {
    static rt::Proxy<decl::quentar::s_LoadSaveTaskStt_> s_LoadSaveTaskStt_;
    s_LoadSaveTaskStt_(save, 0, user, kTaskCode, &g_taskState, sizeof g_taskState);
}

}  // namespace

int32_t f_RubRecSel_(int32_t* record) {
    SystemInfo* info = maltorn::s_GetDornInfo_();
    if (info == nullptr) return 0;
    const uint16_t callerTask = info->taskCode;
    info->taskCode = kTaskCode;
    g_taskState = {};
    LoadSaveState(0, info->user);
    // The grid's read procedure fills tmKEKV for every row, so the selection needs it open even
    // when the register's window is not.
    TableDescr* lines = &obligations::g_tmKekvTable;
    const bool openedHere = rt::XIsOpen(lines) == 0 && rt::XOpenEx(lines, 2 | kOpenTemporaryTable) != 0;
    SetCommitmentSelection(true);
    const CFormCallback callback(&RubRecSelProc);
    g_chosen = 0;
    int32_t chosen = 0;
    if (rt::XRunForm(&g_form, &callback, &rt::g_meroModule) == kEventOk) {
        // OK on an empty grid returns 0 and writes 0 to record; cancel also returns 0 but leaves
        // record as it was.
        chosen = g_chosen;
        if (record != nullptr) *record = chosen;
    }
    SetCommitmentSelection(false);
    // A table that was already open belongs to the caller and stays open.
    if (openedHere) rt::XClose(lines);
    LoadSaveState(1, info->user);
    info->taskCode = callerTask;
    return chosen;
}

}  // namespace velta::ardelin
