// The menu states of the estimate-detail window.
#pragma once

#include <cstdint>

namespace velta::estimates {

// What the window's menu items follow.
struct DetailMenuState {
    uint8_t view;  // 0 initial estimate, 1 with changes, 2 from the fund manager
    bool central;  // central management
    bool mayEdit;  // the estimate list lets the site edit
    bool multiSite;
    bool showDeleted;   // closed organisations shown
    bool subordinates;  // the site has organisations of its own network code
    bool hasRow;        // the grid has a current row
    int rowPosting;     // the current row's posting state: 0 none, 1 partly, 2 fully posted
    bool approved;      // Tervane_Stt
    bool cards;         // the estimate distributes analytic cards
};

// Disables, checks and hides the window's menu items for the state.
void UpdateEstimateDetailMenu(const DetailMenuState& state);

}  // namespace velta::estimates
