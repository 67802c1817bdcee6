// The dialog templates the system layer runs headless: the administration library's progress,
// login and table-update dialogs, compiled in.
#pragma once

#include <vector>

namespace velta::host {

// Windows names a control without identifier -1.
inline constexpr int kNoControlId = -1;

struct ControlTemplate {
    int id;
    const char* className;  // "Static", "Edit", "Button", "msctls_progress32"
    const char* text;
    bool password = false;
};

struct DialogTemplate {
    int id;
    const char* title;
    std::vector<ControlTemplate> controls;
};

// Null when the layer has no template of that number.
const DialogTemplate* FindDialogTemplate(int id);

}  // namespace velta::host
