// What the obligation form takes when it opens and gives back when it closes.
#pragma once

#include <cstdint>

namespace velta::brasko {

// Focus, the publication ban, the KEKV lines proposed for a new obligation, and the legal
// commitment marked on the server as being worked on, the attachments and the payments list. The
// argument is the opening event's.
void OpenRfoForm(intptr_t argument);
// The card engine, the permission to edit a posted obligation, the commitment's mark and the
// attachments go.
void CloseRfoForm();

}  // namespace velta::brasko
