// Who may see which estimates and edit them in the estimates window, and which of its menu items
// apply.
#pragma once

#include <cstdint>

namespace velta::estimates {

constexpr uint8_t kOwnEstimatesMode = 2;  // the list mode of a unit under central management

// The window's list, site and list-mode menus, and the commands of the last two.
constexpr int kListMenu = 65856;
constexpr int kSiteMenu = 64;
constexpr int kModeMenu = 65780;
enum ListCommand : int {
    kFirstMode = 376,
    kSecondMode = 377,
    kOwnMode = 378,  // the own estimates, kOwnEstimatesMode
    kChooseSite = 994,
};

struct ListAccess {
    uint8_t mode;
    bool mayEdit;
};

// Under central management only the top level keeps its saved list mode (a saved 3 opens as 0) and
// may edit; any other unit sees mode 2 and may not edit. Without it the saved mode holds.
ListAccess ListAccessFor(bool centralManagement, bool topLevel, uint8_t savedMode);

// The first and last day of the working month; month 0 is the whole year.
struct WorkingPeriod {
    uint16_t begin;
    uint16_t end;
};
WorkingPeriod PeriodOf(int16_t year, int16_t month);

// What the window's menu items follow.
struct ListMenuState {
    bool changeGrid;    // the focus is on the change grid, else on an estimate grid
    bool estimateGrid;  // the focus is on the estimates window's estimate grid
    bool hasRecord;     // the grid's list has a current record
    bool approved;      // its document is approved
    bool unrestricted;  // the user has no access object of his own
    bool mayEdit;
    bool central;  // central management
    bool multiSite;
    bool annualAllowed;  // the site allows annual estimates
    uint8_t mode;        // the list mode
    int32_t level;       // the level of the site's net code
};

// Disables, checks and hides the window's menu items for the state.
void UpdateEstimateListMenu(const ListMenuState& state);

}  // namespace velta::estimates
