// A new payment document for the obligation: the journal chosen in the dialog "FIN\wDocSelJrn",
// the request handed to the bank-document module, the payment's group rows and its editor.
#pragma once

#include <cstdint>

namespace velta::brasko {

// The record of the new payment, 0 when none was created (the dialog was left, or the bank-document
// module or a write refused).
int32_t CreateRfoPayment();

// The dialog's handler: the journal combo, and OK only for a journal the user may choose.
int SelBnkJournalDlgProc(int event, intptr_t argument);

}  // namespace velta::brasko
