/*
 * Switches the window between its pages and keeps the page menus in step. Page commands are
 * consecutive numbers, so a page's position is its command minus kShowRegisters, and menu items
 * are marked by the same numbers.
 */
#include "page_selection.h"

#include "task_state.h"
#include "velta/abi/procs/kavune.h"
#include "velta/proxies.h"

namespace velta::ardelin {

namespace {

constexpr uint32_t kCurrentPageFlag = 10;

// Goes through first to last inclusive, flagging current and clearing the rest; a range of one
// item leaves its neighbours untouched.
void MarkPages(int menu, int current, int first, int last) {
    static rt::Proxy<decl::kavune::s_Mnu_ItemFlag_> s_Mnu_ItemFlag_;
    for (int item = first; item <= last; ++item) s_Mnu_ItemFlag_(menu, item, kCurrentPageFlag, item == current ? 1 : 0);
}

}  // namespace

uint32_t ActivePage() {
    static rt::Proxy<decl::kavune::s_Bm_GetActiveID_> s_Bm_GetActiveID_;
    return s_Bm_GetActiveID_(kPageControl, nullptr);
}

void SelectRegisterPage(int command) {
    static rt::Proxy<decl::kavune::s_Bm_SelectNth_> s_Bm_SelectNth_;
    // Command 378 selects position 2. 376 is not counted as known but gives the same result as the
    // fallback: position 0, with 376 stored.
    const bool known = command >= kShowCommitments && command <= kShowPayments;
    s_Bm_SelectNth_(nullptr, kPageControl, known ? command - kShowRegisters : 0);
    g_taskState.pageCommand = known ? command : kShowRegisters;
}

// The registers page marks all four items of its menu; the payment-orders page shares menu 204
// with the financial commitments and clears the others' marks there.
void UpdatePageMenus() {
    switch (ActivePage()) {
        case kRegistersPage:
            MarkPages(4010, kShowRegisters, kShowRegisters, kShowPayments);
            break;
        case kCommitmentsPage:
            MarkPages(4015, kShowCommitments, kShowCommitments, kShowCommitments);
            break;
        case kObligationsPage:
            MarkPages(204, kShowObligations, kShowObligations, kShowObligations);
            break;
        case kPaymentsPage:
            MarkPages(204, kShowPayments, kShowRegisters, kShowPayments);
            break;
        default:
            break;
    }
}

}  // namespace velta::ardelin
