/*
 * Sets the flags of the detail window's menu items from a table of rules. UpdateEstimateDetailMenu
 * evaluates each rule's condition against the given state and passes the result on to
 * SetMenuItemFlag, so a new dependency needs a table entry and, where necessary, a field in
 * DetailMenuState.
 */
#include "estimate_detail_menu.h"

#include "menu_flag_rules.h"
#include "velta/abi/procs/kavune.h"

namespace velta::estimates {

namespace {

namespace kavune = decl::kavune;

constexpr int kViewMenu = 65780;
constexpr int kRowsMenu = 65891;
constexpr int kShowClosed = 1200;

struct MenuRule {
    int menu;
    int item;
    uint32_t flag;
    bool (*holds)(const DetailMenuState&);
};

// The edit right matters only under central management; elsewhere the condition holds regardless
// of mayEdit.
bool SiteMayEdit(const DetailMenuState& s) { return !s.central || s.mayEdit; }
bool Postable(const DetailMenuState& s) { return s.view != 2 && s.approved; }

// One item may appear several times, once for each flag. Items 376 to 378 are the views 0 to 2, so
// exactly one check condition holds for a valid view. The conditions of 281 and 275 overlap: with
// a current row in an approved estimate outside view 2, posting state 0 meets only that of 281,
// state 2 only that of 275, and state 1 both.
constexpr MenuRule kRules[] = {
    {kViewMenu, 376, kavune::kMenuChecked, [](const DetailMenuState& s) { return s.view == 0; }},
    {kViewMenu, 377, kavune::kMenuChecked, [](const DetailMenuState& s) { return s.view == 1; }},
    {kViewMenu, 378, kavune::kMenuChecked, [](const DetailMenuState& s) { return s.view == 2; }},
    {kViewMenu, 376, kavune::kMenuDisabled, SiteMayEdit},
    {kViewMenu, 377, kavune::kMenuDisabled, SiteMayEdit},
    {kViewMenu, 378, kavune::kMenuDisabled,
     [](const DetailMenuState& s) { return s.multiSite && !(s.central && s.mayEdit); }},
    {kViewMenu, kShowClosed, kavune::kMenuChecked, [](const DetailMenuState& s) { return s.showDeleted; }},
    {kViewMenu, kShowClosed, kavune::kMenuHidden, [](const DetailMenuState&) { return false; }},
    {kViewMenu, kShowClosed, kavune::kMenuDisabled, [](const DetailMenuState&) { return false; }},
    {kRowsMenu, 1100, kavune::kMenuDisabled,
     [](const DetailMenuState& s) { return !s.subordinates && SiteMayEdit(s); }},
    {kRowsMenu, 281, kavune::kMenuDisabled,
     [](const DetailMenuState& s) { return s.rowPosting <= 1 && s.hasRow && Postable(s); }},
    {kRowsMenu, 275, kavune::kMenuDisabled,
     [](const DetailMenuState& s) { return s.rowPosting >= 1 && s.hasRow && Postable(s); }},
    {kRowsMenu, 274, kavune::kMenuDisabled, Postable},
    {kRowsMenu, 286, kavune::kMenuHidden, [](const DetailMenuState& s) { return s.cards; }},
    {kRowsMenu, 286, kavune::kMenuDisabled, [](const DetailMenuState& s) { return s.cards; }},
    {kRowsMenu, 316, kavune::kMenuHidden, SiteMayEdit},
};

}  // namespace

void UpdateEstimateDetailMenu(const DetailMenuState& state) {
    // The result is passed on whether true or false, so the menu does not depend on the state of
    // an earlier call.
    for (const MenuRule& rule : kRules) SetMenuItemFlag(rule.menu, rule.item, rule.flag, rule.holds(state));
}

}  // namespace velta::estimates
