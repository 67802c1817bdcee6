/*
 * Sets menu item flags through the window library: the disabled flag gets 1 when a state is not
 * enabled and 0 otherwise, and showing an item clears its hidden flag.
 */
#include "menu_items.h"

#include "velta/abi/procs/kavune.h"
#include "velta/proxies.h"

namespace velta::obligations {
namespace {

namespace kavune = decl::kavune;

rt::Proxy<kavune::s_Mnu_ItemFlag_> s_Mnu_ItemFlag_;

}  // namespace

void ApplyMenuItemStates(std::span<const MenuItemState> states) {
    for (const MenuItemState& state : states)
        s_Mnu_ItemFlag_(state.menu, state.item, kavune::kMenuDisabled, state.enabled ? 0 : 1);
}

void ShowMenuItem(int menu, int item) { s_Mnu_ItemFlag_(menu, item, kavune::kMenuHidden, 0); }

}  // namespace velta::obligations
