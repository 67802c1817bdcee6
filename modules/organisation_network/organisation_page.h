// The organisation page of the main window: its events and menu commands, the menu states, the
// row styles of the organisation grid and the page's activation.
#pragma once

#include <cstdint>

namespace velta::network {

constexpr uint32_t kPageControl = 0x1000001;
constexpr uint32_t kOrganisationPage = 0x2000001;
constexpr uint32_t kTreeControl = 0x9000000;

// The user procedure of page 0x2000001.
int KshOrgPageProc(int event, intptr_t argument);

// The site's net code (with its text) and the "all organisations of the site" switch, as the page
// and the window compute them.
void SetOwnNetCode(int32_t code);
int32_t SiteNetCode();
void ReadSiteSwitch();
// The user's choice of a site (multi-site mode only): the site's net code and organisations; false
// when nothing was chosen.
bool ChooseSite();

// Grid 0 waits for a refresh (the site's net code changed).
extern bool g_orgRefreshPending;
// The user may edit groups (bit 2 of the group object's rights, read when the page is shown).
extern bool g_canEditGroups;

}  // namespace velta::network
