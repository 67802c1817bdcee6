#include "velta/menus.h"

#include "velta/abi/procs/kavune.h"
#include "velta/proc.h"

namespace velta::rt {

namespace {

namespace kavune = decl::kavune;

// The bits are set when the flag is not 1, except for the check, which is set by 1.
void SetItemBits(int menu, int item, uint32_t bits, bool set) {
    static Proxy<kavune::s_Mnu_ItemFlag_> s_Mnu_ItemFlag_;
    s_Mnu_ItemFlag_(menu, item, bits, set ? 1 : 0);
}

}  // namespace

void XMnuItemVisible(int menu, int item, int flag) { SetItemBits(menu, item, kavune::kMenuHidden, flag != 1); }
void XMnuItemCheck(int menu, int item, int flag) { SetItemBits(menu, item, kavune::kMenuChecked, flag == 1); }
void XMnuItemEnable(int menu, int item, int flag) { SetItemBits(menu, item, kavune::kMenuDisabled, flag != 1); }

uint32_t XBmActivePage(MeroBFrame* frame, uint32_t bookmark) {
    static Proxy<kavune::s_Bm_GetActiveID_> s_Bm_GetActiveID_;
    return s_Bm_GetActiveID_(bookmark, frame);
}

}  // namespace velta::rt
