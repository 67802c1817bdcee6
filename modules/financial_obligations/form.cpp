#include "form.h"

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

int ObligationFormHandler(int event, intptr_t argument) {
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
