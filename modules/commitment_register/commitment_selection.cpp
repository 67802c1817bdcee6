#include "commitment_selection.h"

#include "grid_records.h"
#include "obligation_tables.h"
#include "page_handlers.h"
#include "page_selection.h"
#include "register_window.h"
#include "task_state.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/quentar.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/proxies.h"

namespace velta::ardelin {

namespace {

class SelectionForm final : public MeroBFrame {
public:
    SelectionForm() : MeroBFrame("FIN\\wRubRecD", &rt::g_meroModule) {}
};
SelectionForm g_form;

int RubRecSelProc(int event, intptr_t argument) {
    const int answer = RubRecPageProc(event, argument);
    if (event == kEventOpened) OpenRegisterControls(false);
    if (event == kEventOk || event == kEventCancel) rt::XEndForm(event);
    return answer;
}

// The commitment of the grid's current row; 0 while the grid shows no rows.
int32_t CurrentCommitment() {
    TableDescr* rows = PageGrid(kCommitmentsPage).dataSet;
    const MeroFD* field = rows != nullptr ? obligations::FieldOf(*rows, "RubRec_Rcd") : nullptr;
    return field != nullptr ? *static_cast<const int32_t*>(field->storage) : 0;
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
    const CFormCallback callback(&RubRecSelProc);
    int32_t chosen = 0;
    if (rt::XRunForm(&g_form, &callback, &rt::g_meroModule) == kEventOk) {
        chosen = CurrentCommitment();
        if (record != nullptr) *record = chosen;
    }
    LoadSaveState(1, info->user);
    info->taskCode = callerTask;
    return chosen;
}

}  // namespace velta::ardelin
