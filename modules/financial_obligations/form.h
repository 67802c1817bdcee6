// The obligation form "FIN\wRubFinForm" and the controls the editor names.
#pragma once

#include <cstdint>

#include "velta/forms.h"

namespace velta::brasko {

constexpr uint32_t kDateControl = 0x6000001;
// The postings command: the typical-operation editor of the obligation.
constexpr int kRfoPostingsCommand = 274;
constexpr uint32_t kAccountControl = 0x6000002;
constexpr uint32_t kCounterpartyControl = 0x6000009;
constexpr uint32_t kNumberControl = 0x6000007;
constexpr uint32_t kBaseDocumentControl = 0x600005a;
constexpr uint32_t kKekvGrid = 0x9000001;
constexpr uint32_t kCardsGrid = 0x9000003;

MeroBFrame* ObligationForm();
// The focus of the running form goes to its control.
void FocusControl(MeroBFrame* frame, uint32_t control);
// The module's handler of the obligation form: the script's stages of the form and the KEKV page.
// 1 when it consumed the event.
int ObligationFormHandler(int event, intptr_t argument);

}  // namespace velta::brasko
