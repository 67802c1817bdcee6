#include "form.h"

#include "analytics_commands.h"
#include "analytics_tables.h"
#include "attachments_page.h"
#include "bank_page.h"
#include "card_form.h"
#include "document_card.h"
#include "editor_state.h"
#include "form_events.h"
#include "kekv_page.h"
#include "obligation_tables.h"
#include "user_fields_page.h"
#include "velta/abi/procs/kavune.h"
#include "velta/form_frame.h"
#include "velta/module.h"
#include "velta/proxies.h"

namespace velta::brasko {
namespace {

rt::FormFrame<> g_obligationForm("FIN\\wRubFinForm");

rt::Proxy<decl::kavune::s_Bm_GetActiveID_> s_Bm_GetActiveID_;

// Runs the script at a stage of the form; true when it refused what the form was about to do.
bool FormScriptRefuses(obligations::ScriptStage stage, uint8_t refuse) {
    RunRfoScript(stage, &refuse);
    return refuse != 0;
}

// The form's events that run the script, and at which stage; the script may refuse a command.
int ScriptStageOf(int event) {
    switch (event) {
        case kEventOpened:
            return g_editor.request.mode == kRfoNew ? obligations::kStageOpen : 0;
        case kEventFieldChanged:
            return obligations::kStageFieldChanged;
        case 1947:
        case 1949:
        case 1951:
            return obligations::kStageCommand;
        case 278:
            return obligations::kStagePrint;
        default:
            return 0;
    }
}

int KekvPage(int event, intptr_t) { return KekvPageProc(event); }

int AnalyticsPage(int event, intptr_t argument) {
    // A row picked in the tree's grid is the card list's row change.
    if (event == static_cast<int>(kCardsGrid)) {
        obligations::FinAnlListEvent(&g_anlContext, kEventRowStyle, argument);
        event = kEventRowStyle;
    }
    return AnlPageProc(event, argument);
}

using PageProc = int (*)(int event, intptr_t argument);

// The handler of each page of the form; a page without one leaves its events to the form.
PageProc PageProcOf(uint32_t page) {
    switch (page) {
        case kKekvPage:
            return KekvPage;
        case kAnalyticsPage:
            return AnalyticsPage;
        case kBankPage:
            return BnkPageProc;
        default:
            return nullptr;
    }
}

}  // namespace

MeroBFrame* ObligationForm() { return &g_obligationForm; }

void FocusControl(MeroBFrame* frame, uint32_t control) {
    if (rt::g_meroWindow != nullptr) rt::g_meroWindow->SetFocus(frame, control, __FILE_NAME__, __LINE__);
}

// The attachments and user fields see every event first: they serve their pages and their own
// commands wherever they come from.
int RfoDocFormProc(int event, intptr_t argument) {
    if (AttachPageProc(event, argument) != 0 ||
        obligations::UserFieldsPageProc(ObligationForm(), &obligations::g_rubFinTable, event, argument) != 0)
        return 1;
    if (const int stage = ScriptStageOf(event); stage != 0) {
        const bool formStage = stage == obligations::kStageOpen || stage == obligations::kStageFieldChanged;
        if (FormScriptRefuses(static_cast<obligations::ScriptStage>(stage), formStage ? 1 : 0) && !formStage) return 1;
    }
    if (const PageProc page = PageProcOf(s_Bm_GetActiveID_(kPages, &g_obligationForm));
        page != nullptr && page(event, argument) != 0)
        return 1;
    return RfoFormEvent(event, argument);
}

}  // namespace velta::brasko
