// The obligation form's menus kept in step with the document on the form's menu refresh.
#pragma once

namespace velta::brasko {

// Enables or disables the items of the list, document and posting menus, and makes the journal
// dialog available.
void UpdateRfoMenuStates();

}  // namespace velta::brasko
