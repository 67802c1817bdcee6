// The user's choices the estimate windows keep as finance parameters: the chosen view of the estimates (the list mode
// of the lists, the view of the estimate-detail window) and the detail window's check box.
#pragma once

#include <cstdint>

namespace velta::estimates {

uint8_t ReadSavedView();
void SaveView(uint8_t view);

uint8_t ReadDetailCheckBox();
void SaveDetailCheckBox(uint8_t checked);

}  // namespace velta::estimates
