// The commitment form's menus kept in step with the document on the form's menu refresh.
#pragma once

namespace velta::savrel {

// RefreshUobMenus: enables or disables the commands of the three menus, and shows the two that
// are always available.
void RefreshUobMenus();

}  // namespace velta::savrel
