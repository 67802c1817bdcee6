/*
 * Opens a window whose grid lives from the bind event to the release event. Binding restores the
 * saved selection and then sets up and fills the grid; release saves the selection and takes the
 * grid down. The selection block, the grid block and the ready flag are shared at file level,
 * since the event handler keeps nothing between calls. Events go to the grid first while it is
 * ready, and what it leaves is handled here.
 */
#include "distribution_history.h"

#include "network_tables.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/hurnek.h"
#include "velta/abi/procs/kavune.h"
#include "velta/form_frame.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/proxies.h"

namespace velta::network {

namespace {

namespace kavune = decl::kavune;

constexpr uint32_t kHistoryGrid = 0x9000001;
constexpr int32_t kHistoryTask = 730;
constexpr int32_t kHistoryGridKind = 24;
constexpr int kDistributionKind = 335;
constexpr int kHistoryWindow = 19;

// The saved selection block: the host's eight bytes, then the grid's two cells.
struct HistorySelection {
    uint8_t host[8];
    int32_t queryId;
    int32_t userQuery;
};
// The block is read and saved as raw bytes, so its size is part of the stored form: 8 + 4 + 4 =
// 16.
static_assert(sizeof(HistorySelection) == 16);

rt::FormFrame<> g_form("KSH\\wKshHistory");

HistorySelection g_selection;
kavune::DsrxList g_grid;
bool g_gridReady;

void Shown() {
    static rt::Proxy<decl::hurnek::s_ReadSelSvPrm_> s_ReadSelSvPrm_;
    static rt::Proxy<kavune::s_DSRX_InitEx_> s_DSRX_InitEx_;
    static rt::Proxy<kavune::s_DSRX_Refresh_> s_DSRX_Refresh_;
    s_ReadSelSvPrm_(kDistributionKind, kHistoryWindow, &g_selection, sizeof g_selection);
    if (!g_gridReady) {
        g_grid = {};
        g_grid.frame = &g_form;
        g_grid.grid = kHistoryGrid;
        g_grid.task = kHistoryTask;
        g_grid.twenty = kHistoryGridKind;
        // The grid gets the addresses of the two cells, not their values, so they must be filled
        // before this and stay in place while it runs.
        g_grid.firstState = &g_selection.queryId;
        g_grid.secondState = &g_selection.userQuery;
        g_grid.dataSet = &g_kshHistoryTable;
        g_gridReady = s_DSRX_InitEx_(&g_grid, rt::g_meroModule) != 0;
    }
    if (g_gridReady) s_DSRX_Refresh_(&g_grid, 0);
}

void Closing() {
    static rt::Proxy<decl::hurnek::s_SaveSelSvPrm_> s_SaveSelSvPrm_;
    static rt::Proxy<kavune::s_DSRX_Term_> s_DSRX_Term_;
    // Saved even when the grid was never set up; the block then still holds what binding read.
    s_SaveSelSvPrm_(kDistributionKind, kHistoryWindow, &g_selection, sizeof g_selection);
    if (g_gridReady) s_DSRX_Term_(&g_grid);
    g_gridReady = false;
}

}  // namespace

int KshHistoryProc(int event, intptr_t argument) {
    static rt::Proxy<kavune::s_DSRX_Proc_> s_DSRX_Proc_;
    if (g_gridReady && s_DSRX_Proc_(&g_grid, event, argument) != 0) return 1;
    switch (event) {
        case kEventBind:
            Shown();
            break;
        case kEventRelease:
            Closing();
            break;
        case kEventOk:
        case kEventCancel:
            rt::XEndForm(event);
            break;
        default:
            break;
    }
    return 0;
}

int RunKshHistory() {
    const CFormCallback callback(&KshHistoryProc);
    return rt::XRunForm(&g_form, &callback, &rt::g_meroModule);
}

}  // namespace velta::network
