/*
 * Runs the window that shows estimates and their changes in linked lists. ProcTervaneRevenues
 * receives the events, offers them first to the list engine of the focused grid and then handles
 * what is left, passing unknown commands to RunListCommand. Binding reads the user's rights,
 * opening the page sets up the lists, the access and the period, and closing remembers the current
 * estimate. The handlers share g_window, g_values, g_lists and the record buffers, so the period,
 * net code and mode values have to be brought up to date before a list is refreshed.
 */
#include "estimates_window.h"

#include "audit.h"
#include "estimate_copy.h"
#include "estimate_tables.h"
#include "import_parameters_form.h"
#include "ledger_run.h"
#include "list_blocks.h"
#include "list_commands.h"
#include "list_delete.h"
#include "list_edit.h"
#include "list_modes.h"
#include "list_statements.h"
#include "module_fields.h"
#include "named_query.h"
#include "organisation_network/exports.h"
#include "posting.h"
#include "posting_common.h"
#include "settings.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/brisel.h"
#include "velta/abi/procs/holven.h"
#include "velta/abi/procs/jorval.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/quentar.h"
#include "velta/controls.h"
#include "velta/dates.h"
#include "velta/form_frame.h"
#include "velta/forms.h"
#include "velta/loaded_images.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/site.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "view_settings.h"

namespace velta::estimates {

namespace {

namespace kavune = decl::kavune;
namespace molvex = decl::molvex;

constexpr intptr_t kEstimatesPage = 0x2000002;
constexpr intptr_t kYearCombo = 0x6000001;
constexpr intptr_t kMonthCombo = 0x6000002;
constexpr int kAuditDocType = 730;
constexpr int kDictionaryCombo = 2;
constexpr const char* kMonths = "1967369";
constexpr int32_t kYearsAhead = 5;

// kRefreshSite and kRefreshChanges are sent by the window to itself after the current estimate
// changed.
enum Command : int {
    kRefreshSite = 5511,
    kRefreshChanges = 5510,
    kMenuSetup = 7777,
    kEdit = 318,
    kNew = 402,
    kCopy = 319,
    kPosition = 5502,
    kPost = 281,
    kRecall = 275,
    kReport = 1949,
    kReportDone = 1950,
};
constexpr intptr_t kCertificateReport = 517;

// The window's state besides the module's parameters.
struct WindowState {
    bool central;
    // Read from ReadDetailKind when the window is bound; 0 hides item 11 of the list menu.
    uint8_t annualAllowed;
    // True when the access query for the user answers 0.
    bool unrestricted;
    int32_t topLevel;
    // Derived from g_values.myNetCd, so it is read after NetCode has run.
    int32_t level;
    int32_t site;  // prmOrgCdSte
    // The month combo is bound to this field by address, so it must stay in static storage.
    int16_t month;
    WorkingPeriod period;
    // The estimate whose row change started the pending refresh of the change list.
    int32_t refreshedEstimate;
    uint8_t alt3;
    // Handed to s_InitModule_ at binding and to s_TermModule_ at release, so it has to keep its
    // contents in between.
    uint8_t moduleState[22];
};
WindowState g_window{};

rt::Proxy<kavune::s_DSRX_Proc_> s_DSRX_Proc_;
rt::Proxy<kavune::s_DSRX_Refresh_> s_DSRX_Refresh_;
rt::Proxy<kavune::s_Mnu_ItemFlag_> s_Mnu_ItemFlag_;
rt::Proxy<kavune::s_Cmb_ReadItem_> s_Cmb_ReadItem_;
rt::Proxy<molvex::KshGetNetCdByCdSteAndYear_> KshGetNetCdByCdSteAndYear_;
rt::Proxy<molvex::KshGetLevByNetCd_> KshGetLevByNetCd_;

// ALT3 and the copy of central management the list statements read.
void ModeValues() { g_window.alt3 = g_values.last == kOwnEstimatesMode && g_window.central ? 0 : 1; }

// The net code depends on both the site and the year, so it must be read again when either of them
// changes.
void NetCode() { g_values.myNetCd = KshGetNetCdByCdSteAndYear_(rt::XSite(), g_values.year, 1); }

// Derives the working period from year and month, and copies the month to g_lists, so it has to
// follow a change of either.
void Period() {
    g_window.period = PeriodOf(g_values.year, g_window.month);
    g_lists.month = g_window.month;
}

// The list mode and the may-edit flag from central management and the site's level.
void ApplyAccess() {
    // The order matters: the comparison below needs the top level and the net code of the current
    // site and year, and ModeValues needs both the central flag and the new mode.
    g_window.topLevel = GetKshOrgTopLevel();
    NetCode();
    g_window.central = obligations::CentralManagement();
    const ListAccess access = ListAccessFor(g_window.central, g_window.topLevel == g_values.myNetCd, ReadSavedView());
    g_values.last = access.mode;
    g_lists.mayNotEdit = !access.mayEdit;
    ModeValues();
}

// The year combo offers the years from the first accounting period's to five years on; the month
// combo the months of its dictionary.
void AddPeriodCombos(uint16_t today) {
    // The combos are given the addresses of g_values.year and g_window.month, the fields from
    // which PeriodChanged later works.
    static rt::Proxy<kavune::f_cmbAddUsrCombo_> f_cmbAddUsrCombo_;
    static rt::Proxy<kavune::s_Cmb_AddItem_> s_Cmb_AddItem_;
    static rt::Proxy<decl::jorval::f_ProcCmbYear_> f_ProcCmbYear_;
    static rt::Proxy<decl::brisel::f_GetFirstPeriodAll_> f_GetFirstPeriodAll_;
    // Static because it describes the month field for the combo beyond this call.
    static MeroFD month = DataField("prmKshMonth", &g_window.month, kTypeInt16);
    decl::jorval::YearComboBlock block{&g_values.year, f_GetFirstPeriodAll_(7, 0),
                                       rt::XDateAddMonths(today, kYearsAhead * 12)};
    f_cmbAddUsrCombo_(kYearCombo, 0, kavune::AsComboProc(f_ProcCmbYear_.Entry()), &block, sizeof block);
    s_Cmb_AddItem_(0, kMonthCombo, kDictionaryCombo, kMonths, &month, 0);
    s_Cmb_ReadItem_(0);
}

// Returns 0 when the window is ready and 1 when it could not be set up. Year and month are set
// first, because the net code, the access and the level are derived from them in turn.
int Open() {
    g_lists.window = ListWindow::kEstimates;
    if (SetUpEstimateLists() == 0) return 1;
    const uint16_t today = maltorn::s_GetSrvDateTime_(0);
    g_values.year = static_cast<int16_t>(XYear(today));
    g_window.month = static_cast<int16_t>(XMonth(today));
    Period();
    rt::XBindFramePage(kEstimatesPage, g_lists.estimates.frame);
    ApplyAccess();
    // The site is restricted to the user's own only when the check is switched on; otherwise it
    // starts as 0.
    g_window.site = GetCheckStrOnDir() == 1 ? rt::XSite() : 0;
    g_window.level = KshGetLevByNetCd_(g_values.myNetCd);
    AddPeriodCombos(today);
    if (s_DSRX_Refresh_(&g_lists.estimates, 1) == 0) {
        rt::XEndForm(1);
        return 1;
    }
    // The estimate is positioned before the changes are read, because the change list follows the
    // current estimate.
    PositionEstimateList(g_lists.estimatesState.rememberedEstimate);
    if (RefreshChangeList() == 0) {
        rt::XEndForm(1);
        return 1;
    }
    rt::g_meroWindow->SetFocus(nullptr, kEstimateGrid, VELTA_SOURCE_FILE, __LINE__);
    rt::XRefreshCtl(nullptr, kEstimateGrid);
    // The last argument is the hidden flag, so the condition is inverted: annualAllowed 0 passes 1
    // and hides the item.
    s_Mnu_ItemFlag_(kListMenu, 11, kavune::kMenuHidden, g_window.annualAllowed == 0 ? 1 : 0);
    s_Mnu_ItemFlag_(kModeMenu, 1200, kavune::kMenuHidden, 1);
    return 0;
}

void Close() {
    // Read before the lists are ended. With an empty list the estimate remembered earlier is kept.
    if (rt::XHasRecord(&g_tervaneTable) != 0) g_lists.estimatesState.rememberedEstimate = g_tervane.rcd;
    EndEstimateLists();
}

bool ChangeGridFocused() { return rt::XCurGrid() == kChangeGrid; }
// The expenditure grid counts as a list grid, but since ChangeGridFocused is false for it, its
// commands act on the estimate.
bool ListGridFocused() {
    const uint32_t grid = rt::XCurGrid();
    return grid == kEstimateGrid || grid == kChangeGrid || grid == kExpenditureGrid;
}

void UpdateMenu() {
    const bool changeGrid = ChangeGridFocused();
    // The data set of the changes can be null, so it is tested before it is asked for a record.
    const bool hasRecord = changeGrid ? g_lists.changes.dataSet != nullptr && rt::XHasRecord(g_lists.changes.dataSet)
                                      : rt::XHasRecord(&g_tervaneTable) != 0;
    // The change is reloaded so that its state is current; if that fails, it counts as not
    // approved. The estimate's state is taken from the buffer as it stands.
    const bool approved = changeGrid ? ReloadCurrentChange() != 0 && g_kshChanges.stt == 1 : g_tervane.stt == 1;
    UpdateEstimateListMenu({.changeGrid = changeGrid,
                            .estimateGrid = rt::XCurGrid() == kEstimateGrid,
                            .hasRecord = hasRecord,
                            .approved = approved,
                            .unrestricted = g_window.unrestricted,
                            .mayEdit = !g_lists.mayNotEdit,
                            .central = g_window.central,
                            .multiSite = rt::XMultiSite(),
                            .annualAllowed = g_window.annualAllowed != 0,
                            .mode = g_values.last,
                            .level = g_window.level});
}

// The deletion of the focused grid's document, audited once it committed.
void DeleteWithAudit() {
    if (!ListGridFocused()) return;
    // Filled by the deletion with number, name and date, so the audit line does not depend on the
    // record that is gone by then.
    DeletedDocument deleted{};
    // 0 means that nothing was deleted, so no audit line is written.
    if (DeleteListDocument(ChangeGridFocused(), &deleted) == 0) return;
    obligations::WriteAuditOf(kAuditDocType, obligations::kAuditDeleted, deleted.record, "%s от %v", deleted.name,
                              static_cast<int>(deleted.date));
}

// The copy is named in "KSH\wKshPlnNm", offered as a copy of the estimate's name.
void CopyEstimate() {
    static rt::FormFrame<> frame("KSH\\wKshPlnNm");
    // The reload also refreshes g_tervane, from which the offered name and the number to copy are
    // taken.
    if (g_lists.mayNotEdit || ReloadCurrentEstimate() == 0) return;
    rt::XFormatField(&g_sKshNewPlnNm, "Копия %s", g_tervane.nm);
    // Leaving the form in another way than by confirming it copies nothing.
    if (rt::XRunForm(&frame, nullptr, &rt::g_meroModule) != kEventOk) return;
    const int32_t copy = CopyEstimateData(g_tervane.rcd, g_newPlanName);
    s_DSRX_Refresh_(&g_lists.estimates, 0);
    // The copy can be found only after the refresh has brought it into the list. When copying
    // failed, the number is 0 and the position is left alone.
    if (copy != 0) PositionEstimateList(copy);
}

// Every row of the focused grid's document into the ledger or out of it; then its list anew.
void PostFocusedDocument(bool post) {
    if (ChangeGridFocused()) {
        // The current record is reloaded first; without one, neither the ledger nor the list is
        // touched.
        if (ReloadCurrentChange() == 0) return;
        post ? PostChangeRows(1) : RecallChangeRows(1);
        RefreshChangeList();
        return;
    }
    if (ReloadCurrentEstimate() == 0) return;
    post ? PostEstimateRows(1) : RecallEstimateRows(1);
    s_DSRX_Refresh_(&g_lists.estimates, 0);
}

// A multi-site user works for the site chosen: its net code, level and list mode; the organisation
// network's window, when its module is loaded, shows that site's organisations.
void ChooseSite() {
    if (!rt::XChooseSite()) return;
    // ApplyAccess reads the net code of the newly chosen site, which the level two lines below
    // depends on.
    ApplyAccess();
    g_window.site = rt::XSite();
    g_window.level = KshGetLevByNetCd_(g_values.myNetCd);
    using RefreshDsrOrg = int (*)(int32_t site);
    // The export is looked up at run time, so this window works without that module and skips the
    // call when the lookup gives null.
    if (auto refresh = reinterpret_cast<RefreshDsrOrg>(rt::XLoadedExport("Molvex.dll", "RefreshDsrOrg")))
        refresh(rt::XSite());
    s_DSRX_Refresh_(&g_lists.estimates, 0);
    RefreshChangeList();
}

void ChooseMode(int command) {
    // The mode is the distance from the first mode command, so kFirstMode gives 0. Renumbering the
    // commands would change the meaning of saved views.
    g_values.last = static_cast<uint8_t>(command - kFirstMode);
    SaveView(g_values.last);
    // The own mode arrives only without central management, where ALT3 is 1 in whatever mode, so
    // there is nothing to recalculate.
    if (command != kOwnMode) ModeValues();
    s_DSRX_Refresh_(&g_lists.estimates, 0);
}

// Period and net code are brought up to date before the lists are read. A new month leaves the
// estimates as they are and refreshes just the changes; a new year refreshes both.
void PeriodChanged(intptr_t control) {
    ModeValues();
    Period();
    NetCode();
    if (control == kYearCombo) s_DSRX_Refresh_(&g_lists.estimates, 0);
    RefreshChangeList();
}

}  // namespace

// Returns 0 when the query fails or gives no row.
int32_t GetKshOrgTopLevel() {
    int32_t site = rt::XSite();
    int32_t topLevel = 0;
    MeroFD param = DataField("prmOrgCdSte", &site, kTypeInt32);
    MeroFD result = DataField("KshOrgKPOLTopLevel", &topLevel, kTypeInt32);
    obligations::NamedQuery query(sql::kTopLevel, {&param}, {&result});
    return query.Run() && query.Next() ? topLevel : 0;
}

// Returns 1 when the event is dealt with or refused, and 0 to let it go on.
int ProcTervaneRevenues(int message, intptr_t parameter) {
    // With the focus anywhere but in the change grid, the estimate list gets the event.
    kavune::DsrxList* focused = ChangeGridFocused() ? &g_lists.changes : &g_lists.estimates;
    // What the list engine consumes does not reach the switch below.
    if (s_DSRX_Proc_(focused, message, parameter) != 0) return 1;
    switch (message) {
        case kEventBind: {
            static rt::Proxy<decl::quentar::s_InitModule_> s_InitModule_;
            static rt::Proxy<decl::holven::f_GetAccessObjectAdv_> f_GetAccessObjectAdv_;
            s_InitModule_(g_window.moduleState, sizeof g_window.moduleState, 0, 0);
            // Read at binding because Open and the menus already depend on it.
            g_window.annualAllowed = ReadDetailKind();
            g_window.unrestricted = f_GetAccessObjectAdv_(6, 30, nullptr, rt::XSystemInfo().user, 0, nullptr) == 0;
            return 0;
        }
        case kEventRelease: {
            static rt::Proxy<decl::quentar::s_TermModule_> s_TermModule_;
            s_TermModule_(g_window.moduleState, sizeof g_window.moduleState, 0);
            return 0;
        }
        case kEventOpened:
            // Other pages of the frame open without any work here.
            return parameter == kEstimatesPage ? Open() : 0;
        case kEventClosing:
            Close();
            return 0;
        case kEventFieldChanged:
            if (parameter == kYearCombo || parameter == kMonthCombo) PeriodChanged(parameter);
            return 0;
        case kEventCurrentRowChanged:
            if (parameter == kEstimateGrid) {
                // Starts a chain: kRefreshSite updates the site and the mode values and sends
                // kRefreshChanges, which then reads the changes.
                g_window.refreshedEstimate = g_tervane.rcd;
                rt::XSendCmdEx(kRefreshSite);
            }
            return 0;
        case kRefreshSite:
            g_window.site = rt::XSite();
            ModeValues();
            rt::XSendCmdEx(kRefreshChanges);
            return 1;
        case kRefreshChanges:
            ModeValues();
            // Skips a refresh that is out of date: with estimate 10 remembered and 11 now in the
            // buffer, the changes are not read.
            if (g_tervane.rcd == g_window.refreshedEstimate) {
                NetCode();
                RefreshChangeList();
            }
            return 1;
        case kMenuSetup:
            // The choice of a site is hidden unless the user works with several sites.
            s_Mnu_ItemFlag_(kSiteMenu, kChooseSite, kavune::kMenuHidden, !rt::XMultiSite() ? 1 : 0);
            for (const int item : {kFirstMode, kSecondMode, kOwnMode})
                s_Mnu_ItemFlag_(kModeMenu, item, kavune::kMenuHidden, 0);
            return 0;
        case kEventMenuStates:
            UpdateMenu();
            return 0;
        case kEdit:
            if (ListGridFocused()) EditListDocument(false, ChangeGridFocused());
            ModeValues();
            return 1;
        case kNew:
        case kEventInsertRequest:
            ModeValues();
            if (ListGridFocused()) EditListDocument(true, ChangeGridFocused());
            return 1;
        case kEventDeleteRequest:
            DeleteWithAudit();
            return 1;
        case kCopy:
            // The change grid is left out, because the copy is made from an estimate.
            if (rt::XCurGrid() == kEstimateGrid || rt::XCurGrid() == kExpenditureGrid) CopyEstimate();
            return 1;
        case kFirstMode:
        case kSecondMode:
            ChooseMode(message);
            return 1;
        case kOwnMode:
            // Under central management the own mode is ignored, yet the command still counts as
            // handled.
            if (!g_window.central) ChooseMode(message);
            return 1;
        case kPosition:
            PositionEstimateList(g_tervane.rcd);
            return 1;
        case kChooseSite:
            ChooseSite();
            return 1;
        case kReport:  // the print goes on once its parameters were confirmed
            // Returning 1 stops the print when the preparation gave 0; other reports pass through
            // untouched.
            return parameter == kCertificateReport && PrepareCertificateReport() == 0 ? 1 : 0;
        case kReportDone:
            // The counterpart of PrepareCertificateReport above, so other reports leave the export
            // marks alone.
            if (parameter == kCertificateReport) DropExportMarks();
            return 0;
        case kEventRowStyle:
            if (parameter == kEstimateGrid || parameter == kChangeGrid)
                StylePostedRow(static_cast<uint32_t>(parameter), g_window.topLevel);
            return 0;
        case kEventComboChanged:
            s_Mnu_ItemFlag_(kModeMenu, 8, kavune::kMenuHidden, 1);
            return 0;
        case kPost:
        case kRecall:
            PostFocusedDocument(message == kPost);
            return 1;
        // A grid's own number arriving as a message asks to open the rows of its document. The
        // change grid opens a change, the other two an estimate.
        case static_cast<int>(kEstimateGrid):
        case static_cast<int>(kChangeGrid):
        case static_cast<int>(kExpenditureGrid):
            OpenDocumentRows(message == static_cast<int>(kChangeGrid));
            ModeValues();
            // The rows may have altered the document, so the list it was opened from is read
            // again; opening from the expenditure grid refreshes neither list.
            if (message == static_cast<int>(kChangeGrid)) RefreshChangeList();
            if (message == static_cast<int>(kEstimateGrid)) s_DSRX_Refresh_(&g_lists.estimates, 0);
            return 1;
        default:
            return RunListCommand(message);
    }
}

}  // namespace velta::estimates
