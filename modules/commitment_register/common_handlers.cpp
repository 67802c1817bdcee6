/*
 * Handles what the register's pages have in common: the choice of site, the access rights shown in
 * the menus, switching pages, settings and clean-up statements. OfferToPageGrid is the way in for
 * a page: it runs RubCommonEvent, then RubCommonCommand, and last offers the event to the page's
 * grid. Both common handlers act on kEventMenuStates, the first for site and rights, the second
 * for the page menus. The site and user in g_register are copied from the system at opening and
 * again after a change of site.
 */
#include "common_handlers.h"

#include "access_flags.h"
#include "control_settings.h"
#include "named_query.h"
#include "page_selection.h"
#include "register_fields.h"
#include "statements.h"
#include "task_state.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/boxes.h"
#include "velta/controls.h"
#include "velta/procs/maltorn.h"
#include "velta/proxies.h"
#include "velta/site.h"

namespace velta::ardelin {

namespace {

namespace kavune = decl::kavune;

constexpr const char* kLostGroupsTitle = "Внимание";
constexpr const char* kLostGroupsQuestion =
    "Удалить группы фин обязательств,\\nс недействительными ссылками на платежные поручения?";
constexpr int kAfterSettings = 351;
constexpr int kSiteMenus[] = {64, 4012, 1931, 4008};

// The statements of the pages read the site and the user through these fields.
void CopySystemInfo() {
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    // Without system information the fields keep their earlier values.
    if (info == nullptr) return;
    g_register.multiSite = static_cast<int32_t>(info->multiSite);
    g_register.site = static_cast<int32_t>(info->site);
    g_register.user = static_cast<int32_t>(info->user);
    g_register.firm = static_cast<int32_t>(info->firm);
}

void ChangeOfSite(GridRecord* grid, uint8_t flag) {
    static rt::Proxy<kavune::s_Cmb_ReadItem_> s_Cmb_ReadItem_;
    static rt::Proxy<kavune::s_DSRX_Refresh_> s_DSRX_Refresh_;
    // A flag of 0 means that the page offers no change of site; a choice the user leaves changes
    // nothing either.
    if (flag == 0 || !rt::XChooseSite()) return;
    // The new site must be in g_register before the combos and the grid are read again, because
    // their statements take it from there.
    CopySystemInfo();
    s_Cmb_ReadItem_(0);
    s_DSRX_Refresh_(grid, 0);
}

// A site of code 0, or one flagged so, grants no rights in multi-site mode.
void SiteMenuStates(uint8_t flag, uint8_t* canInsert, uint8_t* canEdit, uint8_t* canDelete) {
    static rt::Proxy<kavune::s_Mnu_ItemFlag_> s_Mnu_ItemFlag_;
    // Outside multi-site mode neither the rights nor the menu item are touched.
    if (!rt::XMultiSite()) return;
    if (rt::XSiteGrantsNoRights()) {
        *canInsert = *canEdit = *canDelete = 0;
    } else {
        LoadOuAccessFlags(g_taskState.orgUnit);
    }
    for (int menu : kSiteMenus) {
        // With flag 0 the item is both hidden and disabled in each of the four menus; with another
        // value both states are taken away again.
        s_Mnu_ItemFlag_(menu, kChangeOfSite, kavune::kMenuHidden, flag == 0 ? 1 : 0);
        s_Mnu_ItemFlag_(menu, kChangeOfSite, kavune::kMenuDisabled, flag == 0 ? 1 : 0);
    }
}

void RunMaintenance(const obligations::Statement& statement) {
    obligations::NamedQuery query(statement, {}, {});
    query.Run();
}

}  // namespace

// Returns 0 for every event, so it never claims one; its effects are the copied fields, the rights
// and the menus.
int RubCommonEvent(int event, intptr_t, GridRecord* grid, uint8_t flag, uint8_t* canInsert, uint8_t* canEdit,
                   uint8_t* canDelete) {
    switch (event) {
        case kChangeOfSite:
            ChangeOfSite(grid, flag);
            break;
        case kEventMenuStates:
            SiteMenuStates(flag, canInsert, canEdit, canDelete);
            break;
        case kEventOpened:
            CopySystemInfo();
            break;
        default:
            break;
    }
    return 0;
}

int RubCommonCommand(int event, intptr_t) {
    switch (event) {
        case kDeleteLostPaymentGroups:
            // Payment groups are deleted only after a yes, whereas the lost obligation lines below
            // go without a question.
            if (rt::XQueryBoxStr(kLostGroupsTitle, kLostGroupsQuestion, 0, 0) == decl::maltorn::kAnswerYes)
                RunMaintenance(sql::kDeleteLostPaymentGroups);
            break;
        case kShowRegisters:
        case kShowCommitments:
        case kShowObligations:
        case kShowPayments:
            // The command number itself is kept as the page's state, so the four page commands
            // share one branch.
            g_taskState.pageCommand = event;
            SelectRegisterPage(event);
            break;
        case kDeleteLostObligationLines:
            RunMaintenance(sql::kDeleteLostObligationLines);
            break;
        case kControlSettings:
            RunControlSettings();
            // Posted only after the settings dialog has returned, so whoever handles 351 meets the
            // finished settings.
            rt::XPostCmd(kAfterSettings);
            break;
        case kEventMenuStates:
            UpdatePageMenus();
            break;
        default:
            break;
    }
    return 0;
}

// The result comes from the grid alone, as the common handlers always return 0. Before the grid
// has a data set the answer is false, which lets a page receive kEventOpened and open its list.
bool OfferToPageGrid(int event, intptr_t argument, GridRecord& grid) {
    static rt::Proxy<decl::kavune::s_DSRX_Proc_> s_DSRX_Proc_;
    RubCommonEvent(event, argument, &grid, 1, &g_access.canInsert, &g_access.canEdit, &g_access.canDelete);
    RubCommonCommand(event, argument);
    return grid.dataSet != nullptr && s_DSRX_Proc_(&grid, event, argument) != 0;
}

}  // namespace velta::ardelin
