#include "estimate_detail_menu.h"

#include "velta/abi/procs/kavune.h"
#include "velta/module.h"

namespace velta::estimates {

namespace {

namespace k = decl::kavune;

constexpr int kViewMenu = 65780;
constexpr int kRowsMenu = 65891;
constexpr int kShowClosed = 1200;

struct MenuRule {
    int menu;
    int item;
    uint32_t flag;
    bool (*holds)(const DetailMenuState&);
};

bool SiteMayEdit(const DetailMenuState& s) { return !s.central || s.mayEdit; }
bool Postable(const DetailMenuState& s) { return s.view != 2 && s.approved; }

// Flags 3 and 16 are set where the rule fails, flag 8 where it holds.
constexpr MenuRule kRules[] = {
    {kViewMenu, 376, k::kMenuChecked, [](const DetailMenuState& s) { return s.view == 0; }},
    {kViewMenu, 377, k::kMenuChecked, [](const DetailMenuState& s) { return s.view == 1; }},
    {kViewMenu, 378, k::kMenuChecked, [](const DetailMenuState& s) { return s.view == 2; }},
    {kViewMenu, 376, k::kMenuDisabled, SiteMayEdit},
    {kViewMenu, 377, k::kMenuDisabled, SiteMayEdit},
    {kViewMenu, 378, k::kMenuDisabled,
     [](const DetailMenuState& s) { return s.multiSite && !(s.central && s.mayEdit); }},
    {kViewMenu, kShowClosed, k::kMenuChecked, [](const DetailMenuState& s) { return s.showDeleted; }},
    {kViewMenu, kShowClosed, k::kMenuHidden, [](const DetailMenuState&) { return false; }},
    {kViewMenu, kShowClosed, k::kMenuDisabled, [](const DetailMenuState&) { return false; }},
    {kRowsMenu, 1100, k::kMenuDisabled, [](const DetailMenuState& s) { return !s.subordinates && SiteMayEdit(s); }},
    {kRowsMenu, 281, k::kMenuDisabled,
     [](const DetailMenuState& s) { return s.rowPosting <= 1 && s.hasRow && Postable(s); }},
    {kRowsMenu, 275, k::kMenuDisabled,
     [](const DetailMenuState& s) { return s.rowPosting >= 1 && s.hasRow && Postable(s); }},
    {kRowsMenu, 274, k::kMenuDisabled, Postable},
    {kRowsMenu, 286, k::kMenuHidden, [](const DetailMenuState& s) { return s.cards; }},
    {kRowsMenu, 286, k::kMenuDisabled, [](const DetailMenuState& s) { return s.cards; }},
    {kRowsMenu, 316, k::kMenuHidden, SiteMayEdit},
};

}  // namespace

void UpdateEstimateDetailMenu(const DetailMenuState& state) {
    static rt::Proxy<k::s_Mnu_ItemFlag_> s_Mnu_ItemFlag_;
    for (const MenuRule& rule : kRules) {
        const bool holds = rule.holds(state);
        s_Mnu_ItemFlag_(rule.menu, rule.item, rule.flag, (rule.flag == k::kMenuChecked ? holds : !holds) ? 1 : 0);
    }
}

}  // namespace velta::estimates
