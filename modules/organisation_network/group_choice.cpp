/*
 * Lets the user pick a group in a separate form with its own outline. The outline works over the
 * same group table and buffer as the main tree, so their state is stored before the form runs and
 * restored after it. The form's events create the outline, note the group on OK and destroy the
 * outline on closing.
 */
#include "group_choice.h"

#include "group_tree.h"
#include "network_tables.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/kavune.h"
#include "velta/form_frame.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/proxies.h"
#include "velta/saved_state.h"
#include "velta/tables.h"

namespace velta::network {

namespace {

constexpr uint32_t kOutlineControl = 0x9000000;
constexpr uint32_t kSiblingIndex = 4;  // parent and code
constexpr int kOutlineKind = 8;

int32_t g_chosenGroup;  // prmOrgToGrp
void* g_choiceOutline;

rt::FormFrame<> g_choiceForm("FIN\\wKshGrpSel");

int KshGrpSelProc(int event, intptr_t) {
    switch (event) {
        case kEventOpened: {
            static rt::Proxy<decl::kavune::s_Otl_Create_> s_Otl_Create_;
            static rt::Proxy<decl::kavune::s_Otl_Show_> s_Otl_Show_;
            g_choiceOutline = s_Otl_Create_("VOrgGrp", KshGrpTreeProc, kOutlineKind, kOutlineControl, &g_choiceForm,
                                            rt::g_meroModule);
            s_Otl_Show_(g_choiceOutline);
            return 0;
        }
        case kEventClosing: {
            static rt::Proxy<decl::kavune::s_Otl_Destroy_> s_Otl_Destroy_;
            if (g_choiceOutline != nullptr) s_Otl_Destroy_(g_choiceOutline);
            // Cleared so that a further closing event does not destroy the same outline twice.
            g_choiceOutline = nullptr;
            return 0;
        }
        case kEventOk:
            // Taken while the form is still open, because the buffer gets its former row back once
            // the form has ended.
            g_chosenGroup = g_orgGrp.rcd;
            [[fallthrough]];
        case kEventEsc:
        case kEventCancel:
            rt::XEndForm(event);
            [[fallthrough]];
        default:
            return 0;
    }
}

}  // namespace

int32_t ChooseGroup() {
    // The groups' state is the main tree's: kept, and ranged on the top level for the choice.
    s_StoreBaseStt(&g_kshOrgGrpTable);
    s_StoreBaseFld(&g_kshOrgGrpTable);
    // The zeroed buffer gives parent 0, and the range over the first part of the index then holds
    // the groups directly under the root.
    g_orgGrp = {};
    rt::XSelectIndex(&g_kshOrgGrpTable, kSiblingIndex);
    rt::XRange(&g_kshOrgGrpTable, 1, __FILE_NAME__, __LINE__);
    const CFormCallback callback(&KshGrpSelProc);
    const bool ok = rt::XRunForm(&g_choiceForm, &callback, &rt::g_meroModule) == kEventOk;
    // Restored before the answer is looked at, so a cancelled choice leaves the main tree
    // unchanged too.
    s_RestBaseStt(&g_kshOrgGrpTable);
    s_RestBaseFld(&g_kshOrgGrpTable);
    // After a cancel g_chosenGroup may still hold an earlier choice, so it is read on OK alone.
    return ok ? g_chosenGroup : -1;
}

}  // namespace velta::network
