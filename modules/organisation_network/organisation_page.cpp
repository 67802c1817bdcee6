/*
 * Drives the organisation page: KshOrgPageProc offers an event to the organisation grid first,
 * then dispatches what the grid leaves to activation, menu states, row styles, filter and site
 * changes, or the file and organisation command handlers. The handlers share g_window, which holds
 * the filter, site and net code, and g_orgRow, the grid row at hand. A change of filter or site
 * ends in RefreshOrganisations, which also clears g_orgRefreshPending. PageActivated sets that
 * flag when the site's net code differs from the stored one, so the grid is refreshed in the same
 * activation.
 */
#include "organisation_page.h"

#include <cstdio>

#include "accounts.h"
#include "distribution_history.h"
#include "group_tree.h"
#include "lookups.h"
#include "named_query.h"
#include "network_files_commands.h"
#include "network_grids.h"
#include "network_settings.h"
#include "network_tables.h"
#include "organisation_commands.h"
#include "organisation_network/exports.h"
#include "statements.h"
#include "velta/abi/procs/holven.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/quentar.h"
#include "velta/module.h"
#include "velta/proxies.h"
#include "velta/site.h"
#include "velta/tables.h"
#include "window_values.h"

namespace velta::network {

bool g_orgRefreshPending;
// False until PageActivated has read the user's rights, and read again on each activation.
bool g_canEditGroups;

namespace {

namespace kavune = decl::kavune;

enum Command : int {
    kToggleClosed = 8,
    kEditOrganisation = 318,
    kChangeOrganisation = 322,
    kAllGroups = 376,
    kFollowGroup = 377,
    kChooseSite = 994,
    kExportChanges = 1600,
    kSettings = 1903,
    kChangeHistory = 1301,
    kPageActivated = 7777,
    kRefreshOrganisations = 5510,
};
enum Menu : int { kMainMenu = 64, kOrganisationMenu = 65783, kViewMenu = 65865 };
enum RowStyle : int { kPendingStyle = 259, kClosedStyle = 2, kOwnStyle = 64 };
enum Operation : int32_t { kAdded = 1, kDeleted = 4 };

constexpr int kGroupObject = 6;
constexpr int kGroupProcess = 30;
constexpr uint32_t kGroupEditRight = 4;
constexpr int kClearGroupFilter = 284;
constexpr int kFollowGroupParameter = 0x200000b;

void SetMenuFlag(int menu, int item, uint32_t bits, bool set) {
    static rt::Proxy<kavune::s_Mnu_ItemFlag_> s_Mnu_ItemFlag_;
    s_Mnu_ItemFlag_(menu, item, bits, set ? 1 : 0);
}

void RefreshOrganisations() {
    RefreshGrid(kOrganisations);
    g_orgRefreshPending = false;
}

// A failed query, an empty result and an operation of 0 all answer false, so a failed lookup does
// not mark the row as pending.
bool PendingKpkvLink(int32_t organisation) {
    int32_t operation = 0;
    MeroFD param = DataField("prmOrgEdt_Rcd", &organisation, kTypeInt32);
    MeroFD result = DataField("fldDetectedOper", &operation, kTypeInt32);
    obligations::NamedQuery query(sql::kPendingKpkvLink, {&param}, {&result});
    return query.Run() && query.Next() && operation != 0;
}

void MenuStates() {
    static rt::Proxy<decl::quentar::s_SizeMarker_> s_SizeMarker_;
    // Without a current row the operation counts as 0, so values left in g_orgRow cannot disable
    // commands.
    const int32_t operation = GridHasRow(kOrganisations) ? g_orgRow.oper : 0;
    const bool marked = s_SizeMarker_(kMarkedOrganisations, 0) != 0;
    // An operation of 4 disables both edit and change; an operation of 1 disables change alone,
    // unless marked rows disable edit as well.
    SetMenuFlag(kOrganisationMenu, kEditOrganisation, kavune::kMenuDisabled, operation == kDeleted || marked);
    SetMenuFlag(kOrganisationMenu, kChangeOrganisation, kavune::kMenuDisabled,
                operation == kAdded || operation == kDeleted);
    SetMenuFlag(kOrganisationMenu, kExportChanges, kavune::kMenuDisabled, rt::XNotEmpty(&g_kshOrgEdtTable) == 0);
    SetMenuFlag(kViewMenu, kAllGroups, kavune::kMenuChecked, g_window.followGroup == 0);
    SetMenuFlag(kViewMenu, kFollowGroup, kavune::kMenuChecked, g_window.followGroup == 1);
    SetMenuFlag(kViewMenu, kToggleClosed, kavune::kMenuChecked, g_window.showClosed == 0);
    SetMenuFlag(kMainMenu, kChooseSite, kavune::kMenuHidden, !rt::XMultiSite());
    SetMenuFlag(kMainMenu, kChooseSite, kavune::kMenuDisabled, !rt::XMultiSite());
}

// Later styles are applied over earlier ones.
void RowStyle() {
    static rt::Proxy<kavune::s_SetRecordStyle_> s_SetRecordStyle_;
    const OrgGridRow& row = g_orgRow;
    // The query comes last in the condition, so it runs only for rows whose own oper and kvvEdt
    // are both 0.
    if (row.oper != 0 || row.kvvEdt != 0 || PendingKpkvLink(row.rcd))
        s_SetRecordStyle_(0, kOrganisationGrid, kPendingStyle);
    // A row with operation 4 keeps the pending style even when dtEnd is set; the closed style
    // would otherwise go over it.
    if (row.dtEnd != 0 && row.oper != kDeleted) s_SetRecordStyle_(0, kOrganisationGrid, kClosedStyle);
    if (AccountCommandsFor(row.edrpou).pickFromRegister) s_SetRecordStyle_(0, kOrganisationGrid, kOwnStyle);
}

void PageActivated() {
    static rt::Proxy<decl::holven::f_GetAccessObjectAdv_> f_GetAccessObjectAdv_;
    const int32_t code = SiteNetCode();
    if (code != g_window.myNetCode) {
        SetOwnNetCode(code);
        g_orgRefreshPending = true;
    }
    ReadSiteSwitch();
    if (rt::g_meroWindow != nullptr) rt::g_meroWindow->SetFocus(nullptr, kOrganisationGrid, __FILE_NAME__, __LINE__);
    // Cleared before the refresh below, so that it does not run with a group left from earlier.
    if (g_window.followGroup == 0) g_window.groupShown = 0;
    if (g_orgRefreshPending) RefreshOrganisations();
    SetMenuFlag(kMainMenu, kSettings, kavune::kMenuDisabled, false);
    if (rt::g_meroWindow != nullptr) rt::g_meroWindow->SetCtlParam(0, kFollowGroupParameter, g_window.followGroup);
    // Starts at 0 so that a call that writes nothing grants nothing; rights of 6 contain the value
    // 4 and allow editing, rights of 3 do not.
    uint32_t rights = 0;
    f_GetAccessObjectAdv_(kGroupObject, kGroupProcess, nullptr, rt::XSystemInfo().user, 0, &rights);
    g_canEditGroups = (rights & kGroupEditRight) != 0;
}

void ShowGroups(uint8_t follow) {
    g_window.followGroup = follow;
    if (rt::g_meroWindow != nullptr) {
        if (follow == 0) rt::g_meroWindow->SendToControl(nullptr, kOrganisationGrid, kClearGroupFilter, 0);
        rt::g_meroWindow->SetCtlParam(0, kFollowGroupParameter, follow);
    }
    // Reset in both modes: when following, the group is filled in at the tree's next row change.
    g_window.groupShown = 0;
    RefreshOrganisations();
    if (rt::g_meroWindow != nullptr) rt::g_meroWindow->RefreshForm(nullptr);
}

// True means the grid consumed the event; it is asked only while it is the window's current grid.
bool OfferToGrid(int event, intptr_t argument) {
    static rt::Proxy<kavune::s_DSRX_Proc_> s_DSRX_Proc_;
    return rt::g_meroWindow != nullptr && rt::g_meroWindow->CurrentGrid(0) == kOrganisationGrid &&
           s_DSRX_Proc_(&Grid(kOrganisations), event, argument) != 0;
}

}  // namespace

void SetOwnNetCode(int32_t code) {
    g_window.myNetCode = code;
    // Through uint32_t the text is the unsigned reading of the code: -1 becomes 4294967295 even
    // where long has 64 bits.
    std::snprintf(g_window.myNetCodeText, sizeof g_window.myNetCodeText, "%lu",
                  static_cast<unsigned long>(static_cast<uint32_t>(code)));
}

int32_t SiteNetCode() {
    static rt::Proxy<decl::molvex::KshGetNetCdByCdSte_> KshGetNetCdByCdSte_;
    return KshGetNetCdByCdSte_(rt::XSite());
}

void ReadSiteSwitch() { g_window.siteAll = NetworkSetting("sUnoOpStOnD") != 0 ? rt::XSite() : 0; }

// A cancelled choice returns before any page state is changed. Otherwise the switch, the site and
// the net code are taken from the new XSite before the grid is refreshed.
bool ChooseSite() {
    if (!rt::XChooseSite()) return false;
    ReadSiteSwitch();
    g_window.site = rt::XSite();
    SetOwnNetCode(SiteNetCode());
    RefreshOrganisations();
    return true;
}

int KshOrgPageProc(int event, intptr_t argument) {
    if (OfferToGrid(event, argument)) return 1;
    switch (event) {
        case kEventMenuStates:
            MenuStates();
            break;
        case kPageActivated:
            if (argument == kOrganisationPage) PageActivated();
            break;
        case static_cast<int>(kOrganisationPage):  // the window system names the page shown by its control
            PageActivated();
            break;
        case kEventCurrentRowChanged:
            if (argument != kTreeControl) break;
            g_window.groupShown = g_window.followGroup != 0 ? CurrentGroup() : 0;
            // The refresh goes out as a command, handled by the kRefreshOrganisations case, and is
            // not called directly.
            if (rt::g_meroWindow != nullptr) rt::g_meroWindow->SendCommand(kRefreshOrganisations);
            break;
        case kRefreshOrganisations:
            RefreshOrganisations();
            break;
        case kAllGroups:
        case kFollowGroup:
            ShowGroups(event == kFollowGroup ? 1 : 0);
            break;
        case kToggleClosed:
            g_window.showClosed = g_window.showClosed != 0 ? 0 : 1;
            RefreshOrganisations();
            break;
        case kChooseSite:
            ChooseSite();
            break;
        case kSettings:
            RunNetworkSettings();
            break;
        case kChangeHistory:
            RunKshHistory();
            break;
        case kEventRowStyle:
            if (argument == kOrganisationGrid) RowStyle();
            break;
        default:
            // RunOrganisationCommand sees only events that RunNetworkFileCommand did not take.
            if (!RunNetworkFileCommand(event)) RunOrganisationCommand(event, argument);
            break;
    }
    return 0;
}

}  // namespace velta::network
