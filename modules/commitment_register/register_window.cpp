/*
 * Runs the register window, from loading the module's state to saving it. RunRubRegister loads
 * g_taskState and checks the environment, RunWindow sets the dates and defaults and runs the form,
 * and RubRegisterProc handles its events. Opening prepares the sum fields, combos, access flags
 * and period before a page is selected. Later changes of a control are passed to the active page's
 * handler as a reload, so the pages read their choices from the shared g_taskState and g_register.
 */
#include "register_window.h"

#include "access_flags.h"
#include "common_handlers.h"
#include "control_settings.h"
#include "grid_records.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "page_handlers.h"
#include "page_selection.h"
#include "register_fields.h"
#include "statements.h"
#include "table_definition.h"
#include "task_state.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/brisel.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/jorval.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/lantem.h"
#include "velta/abi/procs/quentar.h"
#include "velta/dates.h"
#include "velta/form_frame.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/proxies.h"
#include "velta/tables.h"

namespace velta::ardelin {

// s_InitModule_ and s_TermModule_ take this block by address and size, and the combos get
// addresses inside it, so it must not move, and changing its layout changes what those calls
// exchange.
alignas(8) RubTaskState g_taskState;

namespace {

namespace kavune = decl::kavune;
namespace ob = obligations;

constexpr uint32_t kOrgUnitCombo = 0x6000001;
constexpr uint32_t kPeriodCombo = 0x6000002;
constexpr int kFinanceEnvironment = 57;
constexpr int kRefillOrgUnits = 7776;
// Sent from ControlChanged to the page handlers; the window's own switch has no case for it.
constexpr int kReload = 5501;
constexpr uint32_t kMarkedCommitments = 1704;
constexpr uint32_t kMarkedObligations = 1705;
constexpr uint32_t kTemporaryOpen = 2 | kOpenTemporaryTable;
constexpr uint8_t kOrgUnitComboKind = 6;
constexpr uint8_t kOutsideFirstPage = 0x10;
constexpr uint8_t kPeriodComboKind = 7;
constexpr uint32_t kServerType2 = 2;

rt::FormFrame<> g_form("FIN\\wRubD");

// Set in RunWindow before the form runs, as SettlePeriod needs it during opening.
uint16_t g_serverDate;

// Called when the window opens and when a control changes: marks made for one accounting object or
// period must not carry over to the rows of another.
void ClearRegisterMarks() {
    static rt::Proxy<decl::quentar::s_ClearMarks_> s_ClearMarks_;
    s_ClearMarks_(kMarkedCommitments);
    s_ClearMarks_(kMarkedObligations);
}

// The combo keeps a copy of the block; the flag address lets the combo mark the object valid.
void AttachOrgUnitCombo(uint8_t flags) {
    static rt::Proxy<kavune::f_cmbAddUsrCombo_> f_cmbAddUsrCombo_;
    static rt::Proxy<decl::lantem::f_ProcCmbOu_> f_ProcCmbOu_;
    decl::lantem::OrgUnitComboBlock block{};
    block.orgUnit = &g_taskState.orgUnit;
    block.kind = kOrgUnitComboKind;
    block.initialised = &g_taskState.initialised;
    block.one = 1;
    block.flags = flags;
    f_cmbAddUsrCombo_(0, kOrgUnitCombo, kavune::AsComboProc(f_ProcCmbOu_.Entry()), &block,
                      static_cast<int>(sizeof block));
}

void AttachPeriodCombo() {
    static rt::Proxy<kavune::f_cmbAddUsrCombo_> f_cmbAddUsrCombo_;
    static rt::Proxy<decl::brisel::b_SelPerSsuProc_> b_SelPerSsuProc_;
    decl::brisel::PeriodComboBlock block{};
    block.kind = kPeriodComboKind;
    // The combo receives the cells of g_taskState and the year text's buffer, not copies of their
    // values, so a chosen period lands directly where the pages read it.
    block.first = StateCell<uint16_t>(offsetof(RubTaskState, periodFirst));
    block.last = StateCell<uint16_t>(offsetof(RubTaskState, periodLast));
    block.yearText = g_register.year;
    f_cmbAddUsrCombo_(0, kPeriodCombo, kavune::AsComboProc(b_SelPerSsuProc_.Entry()), &block,
                      static_cast<int>(sizeof block));
}

// A period within one year gives the working year; a period not set becomes the server date's year.
void SettlePeriod() {
    const uint16_t first = g_taskState.periodFirst;
    const uint16_t last = g_taskState.periodLast;
    if (first != 0 && last != 0) {
        // April to June of one year makes that year the working year; a period from December to
        // January leaves the working year as it was.
        if (XYear(first) == XYear(last)) g_taskState.year = XYear(first);
        return;
    }
    const int year = XYear(g_serverDate);
    // One unset end is enough for both to be replaced, giving 1 January to 31 December. The
    // working year needs no change here, since RunWindow has set it from the same server date.
    g_taskState.periodFirst = rt::XDateMake(1, 1, year);
    g_taskState.periodLast = rt::XDateMake(31, 12, year);
}

void CheckOrgUnit() {
    static rt::Proxy<decl::lantem::s_GetAccOu_> s_GetAccOu_;
    // An accounting object for which s_GetAccOu_ answers 0 is dropped, and the flags are then
    // loaded for 0, so rights of the former object do not remain in force.
    if (s_GetAccOu_(g_taskState.orgUnit) == 0) g_taskState.orgUnit = 0;
    LoadOuAccessFlags(g_taskState.orgUnit);
}

void InstallPageHandlers() {
    static rt::Proxy<kavune::s_Bm_SetUserProc2_> s_Bm_SetUserProc2_;
    const struct {
        kavune::PageProc handler;
        uint32_t page;
    } pages[] = {{RubDPageProc, kRegistersPage},
                 {RubRecPageProc, kCommitmentsPage},
                 {RubFinPageProc, kObligationsPage},
                 {BnkDocPageProc, kPaymentsPage}};
    // The pairs of page and handler must agree with ActivePageHandler, which calls the same
    // handlers directly; a new page has to be added in both places.
    for (const auto& page : pages) s_Bm_SetUserProc2_(nullptr, kPageControl, page.handler, page.page);
}

kavune::PageProc ActivePageHandler() {
    switch (ActivePage()) {
        case kRegistersPage:
            return RubDPageProc;
        case kCommitmentsPage:
            return RubRecPageProc;
        case kObligationsPage:
            return RubFinPageProc;
        case kPaymentsPage:
            return BnkDocPageProc;
        default:
            // A page without a handler gives null, which ControlChanged tests before calling.
            return nullptr;
    }
}

bool Developer() {
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    return info != nullptr && info->developer == 1;
}

void WindowOpened() {
    if (Developer()) RefreshRubFinPartners();
    ClearRegisterMarks();
    OpenRegisterControls(true);
    if (Developer()) RepairRubFinDates();
    InstallPageHandlers();
    // Comes last, so that the accounting object, access flags, period and page handlers are in
    // place when the page is chosen.
    SelectRegisterPage(g_taskState.pageCommand);
}

// Obligation lines saved without an accounting object take their commitment's; the statement is
// the server's join update, which the Oracle servers of this system do not run here.
void WindowClosing() {
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    // Without system information the server type is unknown and the statement is left out; the
    // repair of dates below runs in either case.
    if (info != nullptr && info->serverType != kServerType2) {
        ob::NamedQuery query(sql::kObligationLinesOrgUnit, {}, {});
        query.Run();
    }
    RepairRubFinDates();
}

void ControlChanged(intptr_t control) {
    if (control == kOrgUnitCombo) g_taskState.initialised = 1;
    // The flags are loaded and the marks cleared before the handler reloads the page, so that it
    // works with the rights of the object just chosen. This is done for the period combo as well.
    LoadOuAccessFlags(g_taskState.orgUnit);
    ClearRegisterMarks();
    if (kavune::PageProc handler = ActivePageHandler()) handler(kReload, control);
}

// The first offer goes with the page's own grid, the second with the payment orders' for the
// two obligation pages, which share the window's lower grid.
bool OfferToCommonEvent(int event, intptr_t argument) {
    const uint32_t page = ActivePage();
    const bool lower = page == kObligationsPage || page == kPaymentsPage;
    // On the payments page the obligations grid is offered the event first and the payments grid
    // second. On the two upper pages both references name the same grid, so an event not taken the
    // first time is offered to it again.
    GridRecord& first = PageGrid(lower ? kObligationsPage : page);
    GridRecord& second = PageGrid(lower ? kPaymentsPage : page);
    for (GridRecord* grid : {&first, &second})
        if (RubCommonEvent(event, argument, grid, 1, &g_access.canInsert, &g_access.canEdit, &g_access.canDelete) != 0)
            return true;
    return false;
}

void RunWindow() {
    static rt::Proxy<decl::brisel::f_GetFirstPeriodAll_> f_GetFirstPeriodAll_;
    constexpr int kShiftedDays = 12;
    constexpr int kFirstPeriodKind = 7;
    // Opened before the form and closed after it, so the temporary table exists for as long as the
    // window can use it.
    rt::XOpenEx(&ob::g_tmKekvTable, kTemporaryOpen);
    g_serverDate = maltorn::s_GetSrvDateTime_(0);
    g_taskState.firstPeriod = f_GetFirstPeriodAll_(kFirstPeriodKind, 0);
    g_taskState.shiftedServerDate = rt::XDateAdd(g_serverDate, kShiftedDays);
    g_taskState.year = XYear(g_serverDate);
    // A state not marked as initialised has no accounting object to rely on, so it starts from 0;
    // a marked one keeps the object it was loaded with.
    if (g_taskState.initialised != 1) {
        g_taskState.orgUnit = 0;
        g_taskState.initialised = 1;
    }
    g_settings.Load(g_cargo);
    rt::XSelectIndex(&ob::g_tmKekvTable, 1);
    const CFormCallback callback(&RubRegisterProc);
    rt::XRunForm(&g_form, &callback, &rt::g_meroModule);
    rt::XClose(&ob::g_tmKekvTable);
}

}  // namespace

// With window false, the payment sum is left out and the period is not settled; the sum fields,
// both combos, the access check and the filters are done either way.
void OpenRegisterControls(bool window) {
    static rt::Proxy<decl::dezorav::f_GetValSm_> f_GetValSm_;
    for (MeroFD* field : SumFields()) f_GetValSm_(nullptr, field, nullptr);
    if (window) f_GetValSm_(nullptr, ob::FieldOf(ob::g_bnkDocRTable, "BnkDoc_Sm"), nullptr);
    AttachOrgUnitCombo(0);
    CheckOrgUnit();
    // Settled before the combo is attached, so that the combo starts from a period with both ends
    // set.
    if (window) SettlePeriod();
    AttachPeriodCombo();
    g_register.filterFirst = 0;
    g_register.filterSecond = 0;
}

int RubRegisterProc(int event, intptr_t argument) {
    static rt::Proxy<kavune::f_cmbRemoveItem_> f_cmbRemoveItem_;
    // The common handling comes first, and an event it takes is not seen by the switch. The
    // window's own cases all end in 0.
    if (OfferToCommonEvent(event, argument)) return 1;
    switch (event) {
        case kRefillOrgUnits:
            g_taskState.initialised = 1;
            // The combo is removed and attached again, as its flags are given when attaching. Here
            // the argument is a page: the registers page gives flags 0 and the others
            // kOutsideFirstPage.
            f_cmbRemoveItem_(0, kOrgUnitCombo);
            AttachOrgUnitCombo(argument != kRegistersPage ? kOutsideFirstPage : 0);
            break;
        case kEventOpened:
            WindowOpened();
            break;
        case kEventClosing:
            WindowClosing();
            break;
        case kEventFieldChanged:
            ControlChanged(argument);
            break;
        default:
            break;
    }
    return 0;
}

int RunRubRegister() {
    static rt::Proxy<decl::quentar::s_InitModule_> s_InitModule_;
    static rt::Proxy<decl::quentar::s_TermModule_> s_TermModule_;
    static rt::Proxy<decl::jorval::f_CheckEnv_> f_CheckEnv_;
    if (SystemInfo* info = maltorn::s_GetDornInfo_()) info->taskCode = kTaskCode;
    // Cleared before loading, so that members s_InitModule_ does not fill are zero and not left
    // from an earlier run.
    g_taskState = {};
    // On failure the function returns without s_TermModule_, since there is no loaded state to
    // hand back. The result is 1 on this path as on the normal one.
    if (s_InitModule_(&g_taskState, sizeof g_taskState, 0, 0) == 0) return 1;
    // The posting mode lives in g_register while the window runs, because the field tmCrd_PrwMode
    // points there. It is copied back before s_TermModule_, otherwise a change made in the window
    // would be lost.
    g_register.postingMode = static_cast<uint8_t>(g_taskState.postingMode);
    // A failed environment check skips just the window; the state was loaded, so s_TermModule_
    // still has to be called.
    if (f_CheckEnv_(kFinanceEnvironment) != 0) RunWindow();
    g_taskState.postingMode = g_register.postingMode;
    s_TermModule_(&g_taskState, sizeof g_taskState, 0);
    return 1;
}

}  // namespace velta::ardelin
