// The obligation form "FIN\wRubFinForm" and the controls the editor names.
#pragma once

#include <cstdint>

#include "velta/forms.h"

namespace velta::brasko {

constexpr uint32_t kPages = 0x1000001;
constexpr uint32_t kKekvPage = 0x2000001;
constexpr uint32_t kAnalyticsPage = 0x2000003;
constexpr uint32_t kBankPage = 0x2000002;
constexpr uint32_t kUserFieldsPage = 0x2000005;
constexpr uint32_t kAttachPage = 8110;
constexpr uint32_t kDateControl = 0x6000001;
// The postings command: the typical-operation editor of the obligation.
constexpr int kRfoPostingsCommand = 274;
constexpr uint32_t kAccountControl = 0x6000002;
constexpr uint32_t kCounterpartyControl = 0x6000009;
constexpr uint32_t kNumberControl = 0x6000007;
constexpr uint32_t kKekvGrid = 0x9000001;
constexpr uint32_t kCardsGrid = 0x9000003;
constexpr uint32_t kBaseTypeControl = 0x6000064;
constexpr uint32_t kBaseDocumentControl = 0x600005a;
constexpr uint32_t kBaseDetailsControl = 0x600005b;
constexpr uint32_t kPurposeControl = 0x60000c8;  // RubFin_Nazn, shown as its text
constexpr uint32_t kBanControl = 0x8000001;      // RubFin_ZprPbk: not to be published
constexpr uint32_t kMaskingControl = 0x8000002;  // RubFin_MskPrsD: personal data masked

MeroBFrame* ObligationForm();
// The focus of the running form goes to its control.
void FocusControl(MeroBFrame* frame, uint32_t control);
// The handler of the obligation form: the script's stages, then the handler of the page shown, then
// the form's own events. 1 when it consumed the event.
int RfoDocFormProc(int event, intptr_t argument);

}  // namespace velta::brasko
