#include "form.h"

#include "document_card.h"
#include "editor_state.h"
#include "kekv_page.h"
#include "obligation_save.h"
#include "postings_editor.h"
#include "velta/module.h"

namespace velta::brasko {
namespace {

class Frame final : public MeroBFrame {
public:
    explicit Frame(const char* form) : MeroBFrame(form, &rt::g_meroModule) {}
};

Frame g_obligationForm("FIN\\wRubFinForm");

}  // namespace

MeroBFrame* ObligationForm() { return &g_obligationForm; }

void FocusControl(MeroBFrame* frame, uint32_t control) {
    if (rt::g_meroWindow != nullptr) rt::g_meroWindow->SetFocus(frame, control, __FILE_NAME__, __LINE__);
}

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

int ObligationFormHandler(int event, intptr_t argument) {
    if (const int stage = ScriptStageOf(event); stage != 0) {
        const bool formStage = stage == obligations::kStageOpen || stage == obligations::kStageFieldChanged;
        if (FormScriptRefuses(static_cast<obligations::ScriptStage>(stage), formStage ? 1 : 0) && !formStage) return 1;
    }
    if (event == kEventFieldChanged && static_cast<uint32_t>(argument) == kDateControl) {
        NextRfoRegisterNumber();  // obligations of one date share its register number
        return 0;
    }
    if (event == kRfoPostingsCommand) {
        RfoPostingsCommand();
        return 1;
    }
    return KekvPageProc(event);
}

}  // namespace velta::brasko
