/*
 * Derives access rights, the working period and menu flags purely from the values passed in,
 * without keeping state between calls. ListAccessFor gives the mode and edit right that the caller
 * later hands back within ListMenuState. UpdateEstimateListMenu then runs the rule table over that
 * state and sets the check marks and the one hidden item separately.
 */
#include "list_modes.h"

#include "velta/abi/procs/kavune.h"
#include "velta/dates.h"
#include "velta/module.h"

namespace velta::estimates {

namespace {

namespace kavune = decl::kavune;

constexpr uint8_t kSavedModeOpensAsFirst = 3;

// One row per menu item; the condition sees the state as adjusted by UpdateEstimateListMenu, not
// the caller's original.
struct MenuRule {
    int menu;
    int item;
    bool (*applies)(const ListMenuState&);
};

// An item is enabled (flag 3 cleared) where its rule holds.
constexpr MenuRule kRules[] = {
    {kListMenu, 13, [](const ListMenuState& s) { return s.hasRecord; }},
    {kListMenu, 338, [](const ListMenuState& s) { return s.unrestricted && s.mayEdit; }},
    {kListMenu, 318, [](const ListMenuState& s) { return s.hasRecord && s.mayEdit; }},
    {kListMenu, 319, [](const ListMenuState& s) { return s.unrestricted && s.hasRecord && s.estimateGrid; }},
    {kListMenu, 322, [](const ListMenuState& s) { return s.unrestricted && s.hasRecord && s.mayEdit; }},
    {kListMenu, 351, [](const ListMenuState& s) { return s.hasRecord; }},
    {kListMenu, 11, [](const ListMenuState& s) { return s.level != 1; }},
    {kSiteMenu, kChooseSite, [](const ListMenuState& s) { return s.multiSite; }},
    {kModeMenu, kFirstMode, [](const ListMenuState& s) { return s.mayEdit || !s.central; }},
    {kModeMenu, kSecondMode, [](const ListMenuState& s) { return s.mayEdit || !s.central; }},
    // The own-estimates mode can be chosen only without central management, which sets it itself.
    {kModeMenu, kOwnMode, [](const ListMenuState& s) { return s.multiSite && !s.central; }},
    {kListMenu, 281, [](const ListMenuState& s) { return s.mode != kOwnEstimatesMode && s.approved; }},
    {kListMenu, 275, [](const ListMenuState& s) { return s.mode != kOwnEstimatesMode && s.approved; }},
    {kListMenu, 274, [](const ListMenuState& s) { return s.mode != kOwnEstimatesMode; }},
    {kListMenu, 279, [](const ListMenuState& s) { return s.mode != kOwnEstimatesMode; }},
};

}  // namespace

ListAccess ListAccessFor(bool centralManagement, bool topLevel, uint8_t savedMode) {
    if (!centralManagement) return {savedMode, true};
    if (topLevel) return {savedMode == kSavedModeOpensAsFirst ? uint8_t{0} : savedMode, true};
    return {kOwnEstimatesMode, false};
}

WorkingPeriod PeriodOf(int16_t year, int16_t month) {
    // Month 0 is no valid date part, so January stands in for it. Year 2024 with month 0 gives 1
    // January to 31 December, and with month 2 it gives 1 to 29 February.
    const uint16_t first = rt::XDateMake(1, month == 0 ? 1 : month, year);
    return month == 0 ? WorkingPeriod{rt::XYearBegin(first), rt::XYearEnd(first)}
                      : WorkingPeriod{rt::XMonthStart(first), rt::XMonthEnd(first)};
}

void UpdateEstimateListMenu(const ListMenuState& state) {
    static rt::Proxy<kavune::s_Mnu_ItemFlag_> s_Mnu_ItemFlag_;
    ListMenuState s = state;
    // On the change grid the access restriction is lifted for the rules, on a copy so that the
    // caller's state stays as it was. Item 319 remains disabled there all the same, because it
    // also asks for the estimate grid.
    if (s.changeGrid) s.unrestricted = true;
    for (const MenuRule& rule : kRules)
        s_Mnu_ItemFlag_(rule.menu, rule.item, kavune::kMenuDisabled, rule.applies(s) ? 0 : 1);
    s_Mnu_ItemFlag_(kModeMenu, kFirstMode, kavune::kMenuChecked, s.mode == 0 ? 1 : 0);
    // Modes 1 and 3 both check this item; 3 can arrive here because without central management the
    // saved mode is taken unchanged.
    s_Mnu_ItemFlag_(kModeMenu, kSecondMode, kavune::kMenuChecked, s.mode % 2 == 1 ? 1 : 0);
    s_Mnu_ItemFlag_(kModeMenu, kOwnMode, kavune::kMenuChecked, s.mode == kOwnEstimatesMode ? 1 : 0);
    // This item is hidden rather than disabled, so it stands outside the table. It shows only when
    // annual estimates are allowed and the user may edit or there is no central management.
    s_Mnu_ItemFlag_(kListMenu, 16, kavune::kMenuHidden, s.annualAllowed && (s.mayEdit || !s.central) ? 0 : 1);
}

}  // namespace velta::estimates
