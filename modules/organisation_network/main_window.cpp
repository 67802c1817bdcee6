/*
 * Runs the module's main window from start to finish. RunKshOrgNet initialises the module,
 * restores the saved window state, runs the form and saves the state again; the form reports its
 * events to MolvexMainProc, which sets up the grids, pages and group tree on opening and takes
 * them down on closing. g_gridsReady links the two halves: it is raised once both grids are
 * initialised and dropped on closing, and it also decides whether the exported grid refresh may
 * act.
 */
#include "main_window.h"

#include "distribution_page.h"
#include "estimates/exports.h"
#include "group_tree.h"
#include "lookups.h"
#include "network_dictionaries.h"
#include "network_grids.h"
#include "organisation_page.h"
#include "velta/abi/procs/jorval.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/quentar.h"
#include "velta/dates.h"
#include "velta/form_frame.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/proxies.h"
#include "velta/site.h"
#include "window_values.h"

namespace velta::network {

namespace {

namespace kavune = decl::kavune;

rt::FormFrame<> g_form("FIN\\wMOLVEX");

constexpr int kFinanceEnvironment = 57;
constexpr uint32_t kEstimatePage = 0x2000002;
constexpr uint32_t kHiddenPage = 0x2000003;
constexpr int kPageOperation = 237;
constexpr int kFrameParameter = 0x6000004;
constexpr int kGridFailed = 1;

bool g_gridsReady;
bool g_distrRefreshPending;

void SetRunValues() {
    const SystemInfo& info = rt::XSystemInfo();
    g_window.language = info.language;
    g_window.groupShown = 0;
    g_window.site = static_cast<int32_t>(info.site);
    // The flag is the reverse of the system's: without multi-site mode all sites count as chosen.
    g_window.allSites = info.multiSite != 0 ? 0 : 1;
    ReadSiteSwitch();
    const uint16_t today = maltorn::s_GetSrvDateTime_(0);
    g_window.periodFirst = rt::XYearBegin(today);
    g_window.periodLast = rt::XYearEnd(today);
}

void InstallPages() {
    static rt::Proxy<kavune::s_Bm_SetUserProc2_> s_Bm_SetUserProc2_;
    static rt::Proxy<decl::tervane::f_ProcTervaneRevenues_> f_ProcTervaneRevenues_;
    s_Bm_SetUserProc2_(nullptr, kPageControl, KshOrgPageProc, kOrganisationPage);
    s_Bm_SetUserProc2_(nullptr, kPageControl, f_ProcTervaneRevenues_.Entry(), kEstimatePage);
    s_Bm_SetUserProc2_(nullptr, kPageControl, KshDistrPageProc, kDistributionPage);
    // The page procedures are registered even without a window object; the messages below need
    // one.
    if (rt::g_meroWindow == nullptr) return;
    rt::g_meroWindow->ShowControl(&g_form, kHiddenPage, 0, __FILE_NAME__, __LINE__);
    const struct {
        uint32_t page;
        intptr_t value;
    } operations[] = {{kOrganisationPage, 3068}, {kEstimatePage, 3070}, {kDistributionPage, 3072}};
    for (const auto& operation : operations)
        rt::g_meroWindow->SendToControl(&g_form, operation.page, kPageOperation, operation.value);
    rt::g_meroWindow->SetCtlParam(0, kFrameParameter, 0);
}

void WindowOpened() {
    SetRunValues();
    for (GridIndex index : {kOrganisations, kDistributions}) {
        (index == kOrganisations ? g_orgRefreshPending : g_distrRefreshPending) = true;
        if (!InitGrid(index)) {
            // Ending here leaves g_gridsReady false, so the refresh from outside stays off.
            rt::XEndForm(kGridFailed);
            return;
        }
    }
    RefreshGrid(kOrganisations);
    // The organisation grid has just been refreshed; the distribution grid was only initialised,
    // so its flag stays set.
    g_orgRefreshPending = false;
    g_gridsReady = true;
    InstallPages();
    OpenGroupTree(&g_form);
}

void WindowClosing() {
    if (g_gridsReady) {
        TermGrid(kOrganisations);
        TermGrid(kDistributions);
        g_gridsReady = false;
    }
    CloseGroupTree();
    // Empties this workstation's organisation list without refilling it.
    FillKshTmpS(1);
}

}  // namespace

int MolvexMainProc(int event, intptr_t) {
    if (event == kEventOpened) WindowOpened();
    if (event == kEventClosing) WindowClosing();
    return 0;
}

int RunKshOrgNet() {
    static rt::Proxy<decl::quentar::s_InitModule_> s_InitModule_;
    static rt::Proxy<decl::quentar::s_TermModule_> s_TermModule_;
    static rt::Proxy<decl::jorval::f_CheckEnv_> f_CheckEnv_;
    // Zeroed before the module service receives it, so a second run starts without leftovers of
    // the first.
    g_state = {};
    if (s_InitModule_(&g_state, sizeof g_state, 0, 0) == 0) return 1;
    // A failed check skips only the window: the module is already initialised by now, so
    // s_TermModule_ must still run.
    if (f_CheckEnv_(kFinanceEnvironment) != 0) {
        g_window.station = static_cast<int32_t>(rt::XSystemInfo().station);
        SetOwnNetCode(SiteNetCode());
        RestoreWindowState();
        FillRegions();
        const CFormCallback callback(&MolvexMainProc);
        rt::XRunForm(&g_form, &callback, &rt::g_meroModule);
        SaveWindowState();
    }
    s_TermModule_(&g_state, sizeof g_state, 0);
    return 1;
}

// Outside the window there is no grid to refresh.
int RefreshDsrOrg(int32_t site) {
    if (!g_gridsReady) return 0;
    g_window.site = site;
    return RefreshGrid(kOrganisations);
}

}  // namespace velta::network
