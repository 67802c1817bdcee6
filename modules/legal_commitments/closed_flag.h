// The commitment's closed flag follows its financial obligations: one with obligations is closed
// for editing, one without them opens again.
#pragma once

namespace velta::savrel {

// SyncUobClosedFlag: writes RubRec_FlgCls only when the list says otherwise, then sets UobEditable
// and refreshes the form; a record that cannot be locked keeps its flag. Always 1.
int SyncUobClosedFlag();

}  // namespace velta::savrel
