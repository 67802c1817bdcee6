// The attachments page of the commitment form (page 8109), served by BRISEL's attachment interface.
// The save stores the attachments through the same interface (g_saveContext).
#pragma once

#include <cstdint>

namespace velta::savrel {

// At the form's opening: a previous interface goes; a new one is bound to the commitment and its
// page shown, or the page is hidden when BRISEL offers none. The argument is the opening event's.
void OpenUobAttachments(intptr_t argument);
// Releases the interface; changes not stored are forgotten.
void ReleaseUobAttachments();
// The page's turn at every event of the form while it is shown; 1 when it consumed the event.
int UobAttachPageProc(int event, intptr_t argument);

}  // namespace velta::savrel
