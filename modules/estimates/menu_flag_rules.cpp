/*
 * Turns a condition into a menu flag's state: when the condition holds, kMenuChecked is passed as
 * 1 and a different flag as 0.
 */
#include "menu_flag_rules.h"

#include "velta/abi/procs/kavune.h"
#include "velta/proc.h"

namespace velta::estimates {

void SetMenuItemFlag(int menu, int item, uint32_t flag, bool holds) {
    static rt::Proxy<decl::kavune::s_Mnu_ItemFlag_> s_Mnu_ItemFlag_;
    const bool set = flag == decl::kavune::kMenuChecked ? holds : !holds;
    s_Mnu_ItemFlag_(menu, item, flag, set ? 1 : 0);
}

}  // namespace velta::estimates
