/*
 * Runs the expenditure window's estimate grid as a message procedure. Opening sets up the shared
 * g_lists state, binds the grid's frame to the page, loads the rows and puts the cursor back on
 * the remembered estimate; closing stores that estimate again and ends the lists. In between,
 * messages go first to the common grid procedure, and what it leaves is turned into calls that
 * open, edit, add or delete a document.
 */
#include "expenditure_list.h"

#include "estimate_tables.h"
#include "list_blocks.h"
#include "list_delete.h"
#include "list_edit.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/kavune.h"
#include "velta/controls.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/tables.h"

namespace velta::estimates {

namespace {

namespace kavune = decl::kavune;

constexpr intptr_t kExpenditurePage = 0x2000003;
constexpr int kMenu = 4190;
constexpr int kCurrentRecordItems[] = {13, 338, 318, 322, 351};

enum Command : int {
    kEditCommand = 318,
    kNewCommand = 402,
    kPosition = 5502,
};

rt::Proxy<kavune::s_DSRX_Proc_> s_DSRX_Proc_;
rt::Proxy<kavune::s_DSRX_Refresh_> s_DSRX_Refresh_;
rt::Proxy<kavune::s_Cmb_ReadItem_> s_Cmb_ReadItem_;
rt::Proxy<kavune::s_Mnu_ItemFlag_> s_Mnu_ItemFlag_;

// Returns 1 when the lists can't be set up or loaded; a failed load also ends the form. The
// remembered estimate is looked up only after the refresh, since it is sought among the loaded
// rows.
int Open() {
    g_lists.window = ListWindow::kExpenditure;
    if (SetUpEstimateLists() == 0) return 1;
    rt::XBindFramePage(kExpenditurePage, g_lists.estimates.frame);
    s_Cmb_ReadItem_(0);
    if (s_DSRX_Refresh_(&g_lists.estimates, 1) == 0) {
        rt::XEndForm(1);
        return 1;
    }
    PositionEstimateList(g_lists.expenditureState.rememberedEstimate);
    rt::g_meroWindow->SetFocus(nullptr, kExpenditureGrid, VELTA_SOURCE_FILE, __LINE__);
    return 0;
}

void Close() {
    // Must run before EndEstimateLists, while the grid still has its current record. With an empty
    // grid the estimate remembered earlier is kept.
    if (rt::XHasRecord(&g_tervaneTable) != 0) g_lists.expenditureState.rememberedEstimate = g_tervane.rcd;
    EndEstimateLists();
}

// The items that act on the current estimate are disabled while the list has none.
void UpdateMenu() {
    // The value serves as the flag's new state, so one call per item both disables (1) and enables
    // again (0).
    const int none = rt::XHasRecord(&g_tervaneTable) == 0 ? 1 : 0;
    for (const int item : kCurrentRecordItems) s_Mnu_ItemFlag_(kMenu, item, kavune::kMenuDisabled, none);
}

}  // namespace

int ProcTervaneExpend(int message, intptr_t parameter) {
    if (s_DSRX_Proc_(&g_lists.estimates, message, parameter) != 0) return 1;
    switch (message) {
        case kEventOpened:
            // The opening of another page is passed on unconsumed.
            return parameter == kExpenditurePage ? Open() : 0;
        case kEventEnter:
        case static_cast<int>(kExpenditureGrid):
            OpenDocumentRows(false);
            return 1;
        case kEditCommand:
            EditListDocument(false, false);
            return 1;
        case kNewCommand:
        case kEventInsertRequest:
            EditListDocument(true, false);
            return 1;
        case kEventDeleteRequest:
            DeleteListDocument(false);
            return 1;
        case kPosition:
            PositionEstimateList(g_lists.expenditureState.rememberedEstimate);
            return 1;
        case kEventMenuStates:
            UpdateMenu();
            return 0;
        case kEventClosing:
            Close();
            return 0;
        case kEventCurrentRowChanged:
            rt::XRedrawCtl(nullptr, static_cast<uint32_t>(kExpenditurePage));
            return 0;
        default:
            return 0;
    }
}

}  // namespace velta::estimates
