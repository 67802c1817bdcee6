// The views of the estimate-detail window (prmKshLast): the initial estimate, the estimate with
// changes and the estimate from the fund manager; the window's caption and its view combo.
#pragma once

#include <cstdint>

#include "velta/abi/forms.h"

namespace velta::estimates {

constexpr uint32_t kViewCombo = 0x6000009;
// The commands that switch to view 0, 1 and 2.
constexpr int kFirstViewCommand = 376;
constexpr int kLastViewCommand = 378;

// Which views the combo offers: all three to the estimate's own site in multi-site mode, only the
// view from the fund manager when it is shown under central management, else the first two.
struct ViewChoice {
    bool owner;
    bool multiSite;
    bool central;
    uint8_t view;
};

void ShowViewCaption(MeroBFrame* frame, uint8_t view);
void AttachViewCombo(const ViewChoice& choice);
// The view of the combo's item picked last; -1 when none was.
int PickedView();

}  // namespace velta::estimates
