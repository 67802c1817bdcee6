// The settings the estimate windows share: central management of the site, and the user's choices
// kept as finance parameters: the chosen view of the estimates (the list mode of the lists, the view
// of the estimate-detail window) and the detail window's check box.
#pragma once

#include <cstdint>

namespace velta::estimates {

bool ReadCentralManagement();

uint8_t ReadSavedView();
void SaveView(uint8_t view);

uint8_t ReadDetailCheckBox();
void SaveDetailCheckBox(uint8_t checked);

}  // namespace velta::estimates
