// The lists' current document opened: its rows in the detail window, its header in the header form.
#pragma once

namespace velta::estimates {

// Fills the working rows of the current estimate (or certificate) and runs its detail window; 1 when
// the window ran.
int OpenDocumentRows(bool isChange);

// Runs the header form over a new document or the locked current one and saves a confirmed header:
// the estimate header with the card-file change's deletion in one transaction, then, for a monthly
// estimate, the offer to take the annual estimate's sums. 0 when refused or the save failed, else 1
// (also after a cancelled form).
int EditListDocument(bool isNew, bool isChange);

}  // namespace velta::estimates
