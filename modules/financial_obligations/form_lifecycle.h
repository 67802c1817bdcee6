// What the obligation form takes when it opens and gives back when it closes.
#pragma once

namespace velta::brasko {

// Focus, the publication ban, the KEKV lines proposed for a new obligation, and the legal
// commitment marked on the server as being worked on.
void OpenRfoForm();
// The card engine, the permission to edit a posted obligation and the commitment's mark go.
void CloseRfoForm();

}  // namespace velta::brasko
