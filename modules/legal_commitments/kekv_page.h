// The KEKV page of the legal-commitment form: grid 0x9000001 over tmKEKV, the line dialog
// "FIN\wRubKEKVEdt" that adds and edits lines, deleting lines, and the find dialog
// "FIN\wRubKEKVFnd" that positions the grid on a KEKV code.
#pragma once

#include <cstdint>

namespace velta::savrel {

// 1 when the page acted on the event; the form offers it every event first.
int UobKekvPageProc(int event, intptr_t argument);
// The callbacks of the line dialog and of the find dialog.
int UobKekvLineProc(int event, intptr_t argument);
int UobKekvFindProc(int event, intptr_t argument);
// 1 when the line in tmKEKV's buffer with the dialog's sums may be taken (a deleted line of the same
// code is then revived or, never stored, removed); otherwise 0 after the kernel's message, with the
// focus on the control to correct.
int ValidateUobKekvLine();
// The focus of the running line dialog goes to its control.
void FocusKekvLineControl(uint32_t control);

}  // namespace velta::savrel
