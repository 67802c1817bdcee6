// The module-wide analytics context: a pair of card-engine states (current and saved) installed as
// HADREL's analytics control while the module is loaded, with a use counter.
#pragma once

namespace velta::dobrant {

void f_InitXAnl();
// Ends one use; more ends than starts are reported and change nothing.
void f_TermXAnl();

}  // namespace velta::dobrant
