// The KEKV page of the obligation form: its grid, the line dialog "FIN\wRubFKEKVEdt" for new and
// edited lines, deleting lines, and the lock of the form's header.
#pragma once

#include <cstdint>

namespace velta::brasko {

// 1 when the page consumed the event.
int KekvPageProc(int event);
// Flag 0 toggles the header between locked and unlocked; a non-zero flag locks it for a closed
// obligation unless the user unlocked it. A view-only run never unlocks it.
void ToggleRfoHeaderLock(uint8_t flag);

}  // namespace velta::brasko
