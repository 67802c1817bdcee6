#include "menu_items.h"

#include "velta/abi/procs/kavune.h"
#include "velta/proxies.h"

namespace velta::obligations {
namespace {

namespace k = decl::kavune;

rt::Proxy<k::s_Mnu_ItemFlag_> s_Mnu_ItemFlag_;

}  // namespace

void ApplyMenuItemStates(std::span<const MenuItemState> states) {
    for (const MenuItemState& state : states)
        s_Mnu_ItemFlag_(state.menu, state.item, k::kMenuDisabled, state.enabled ? 0 : 1);
}

void ShowMenuItem(int menu, int item) { s_Mnu_ItemFlag_(menu, item, k::kMenuHidden, 0); }

}  // namespace velta::obligations
