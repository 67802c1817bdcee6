// The user's journal for new payments (the state of task 301), and the dialog "FIN\wFinPrp" of
// the obligation form that sets it.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::brasko {

// The field `sRubNstJrnNm` that shows the journal in the dialog, for the module's dictionary.
MeroFD* PresetJournalNameField();
// The journal the user set for new payments; 0 when none is set.
int16_t PresetPaymentJournal();
// Runs the dialog (form command 1903).
void RunRfoJournalDialog();
// The dialog's handler.
int RfoJournalDlgProc(int event, intptr_t argument);

}  // namespace velta::brasko
