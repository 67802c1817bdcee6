/*
 * Offers each event to the site selection, the flows list and the postings pane first, and only
 * what these leave reaches the window's own switch. Three globals carry the state: g_taskState
 * outlives a run and holds period, page and last row, g_filter holds what the combos and reports
 * read, and g_window holds what one run must remember. The group is copied from the task state
 * into the filter before the form runs and back after it. Whatever alters the period, the group or
 * the site must update the list's parameters before it refreshes the list, because the statement
 * reads them then.
 */
#include "register_window.h"

#include <cstring>

#include "command_states.h"
#include "flow_posting_editor.h"
#include "group_operation.h"
#include "legal_commitments/exports.h"
#include "marked_flows.h"
#include "obligation_tables.h"
#include "register_grid.h"
#include "report_fields.h"
#include "table_definition.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/brisel.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/gandur.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/norgaf.h"
#include "velta/abi/procs/norgai.h"
#include "velta/abi/procs/peldor.h"
#include "velta/abi/procs/quentar.h"
#include "velta/abi/procs/weskan.h"
#include "velta/controls.h"
#include "velta/form_frame.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/proxies.h"
#include "velta/site.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "velta/widgets.h"
#include "velta/window_helpers.h"

namespace velta::dobrant {

RegisterFilter g_filter;
alignas(8) FlowTaskState g_taskState;

namespace {

namespace kavune = decl::kavune;
namespace ob = obligations;

constexpr uint32_t kPageControl = 0x1000001;
constexpr uint32_t kFlowsPage = 0x2000001;
constexpr uint32_t kPostingsPage = 0x2000002;
constexpr uint32_t kPostingsGrid = 0x9000002;
constexpr uint32_t kPeriodCombo = 0x600000a;
constexpr uint32_t kGroupCombo = 0x600000b;
constexpr uint32_t kPostingsPaneFlags = 0x200000c;
constexpr uint8_t kPostingsPageActive = 2;
constexpr uint16_t kMinimumDate = 308;
constexpr int kScreenForm = 888;
constexpr int kPeriodComboKind = 7;
constexpr int kBankDocumentKindBase = 800;
constexpr int kClosedFlowStyle = 516;
constexpr int kPlainStyle = 1;
constexpr uint32_t kGroupNameList = 6920;

enum Event : int {
    // The flows grid's own control id doubles as the event that opens its current row.
    kOpenRow = static_cast<int>(kFlowsGrid),
    kNothing = 301,
    kRefresh = 351,
    kWindowClose = 1915,
    kPrint = 1949,
    kPrinted = 1950,
    kPeriodChanged = 7777,
    // Posted by ComboChanged for either combo, not for the group alone.
    kAfterGroupChange = 336,
};

rt::FormFrame<> g_form("FIN\\wFlowSsu");

// The order matters: FillCombos takes entry 0 for the group number and Opened takes entry 4 for
// nationalSum, both by index. New entries belong at the end.
MeroFD g_filterFields[] = {
    ob::StoredField("tmFlwA_CdGrp", nullptr, &g_filter.group, ob::kByte),
    ob::TextField("tmFlwA_GrpNm", nullptr, g_filter.groupName),
    ob::TextField("tmFlwA_PerNm", nullptr, g_filter.periodText),
    ob::StoredField("tmFlwA_Sm", nullptr, &g_filter.sum, ob::kSum),
    ob::StoredField("tmFlwA_nSm", nullptr, &g_filter.nationalSum, ob::kSum),
    ob::TextField("tmFlwA_sValNm", nullptr, g_filter.currencyName),
    ob::TextField("tmFlwA_sDocNm", nullptr, g_filter.documentName),
    ob::TextField("tmFlwA_OuNm", nullptr, g_filter.orgUnitName),
    ob::StoredField("gFltSttAcn", nullptr, &g_filter.filterState, ob::kByte),
};

// The window's own state.
struct WindowState {
    bool editing;
    // Copy of the task state's word, taken by Opened and put back by Closing, so that changes made
    // to it during the run do not last.
    uint32_t keptAcrossRun;
    // First date still open. A row dated before it counts as beforeFirstOpen, and posting and the
    // group operation receive it too.
    uint16_t firstOpenDate;
    // The period last kept by KeepPeriod; PeriodChanged refreshes only when the task state differs
    // from this pair.
    uint16_t previousFirst;
    uint16_t previousLast;
};
WindowState g_window;

// The report parameter record of the register's printouts.
#pragma pack(push, 1)
struct PrintCargo {
    uint8_t reserved[74];
    char groupName[51];
    uint8_t reserved125;
    char periodText[50];
    uint8_t reserved176;
    TableDescr* base;
    // Address of the current row's record number, not a copy, so it follows g_row.
    const int32_t* record;
};
#pragma pack(pop)
// The offsets must hold to the byte: 74 + 51 + 1 puts periodText at 126, and 126 + 50 + 1 puts
// base at 177. Without the packing, alignment would move an eight-byte pointer from 177 to 184.
static_assert(offsetof(PrintCargo, groupName) == 74 && offsetof(PrintCargo, periodText) == 126);
static_assert(offsetof(PrintCargo, base) == 177 && offsetof(PrintCargo, record) == 177 + sizeof(void*));

uint16_t PeriodFirst() { return g_taskState.periodFirst; }
uint16_t PeriodLast() { return g_taskState.periodLast; }

void ClearMarks() {
    static rt::Proxy<decl::quentar::s_ClearMarks_> s_ClearMarks_;
    s_ClearMarks_(kMarkedFlows);
}

void KeepPeriod() {
    g_window.previousFirst = PeriodFirst();
    g_window.previousLast = PeriodLast();
}

// Hands the task state's period to the statement and keeps it as the previous one, so that a later
// PeriodChanged with the same dates does nothing.
void SetGridParameters() {
    g_params.minDate = kMinimumDate;
    SetPeriod(PeriodFirst(), PeriodLast());
    KeepPeriod();
}

// Puts one blank before the text unless it already starts with one, so repeated calls add no more.
// An empty text becomes a single blank. A full buffer loses its last byte: with size 5, "abcd" has
// four bytes moved and ends as " abc".
void PrefixBlank(char* text, size_t size) {
    if (text[0] == ' ') return;
    std::memmove(text + 1, text, std::min(std::strlen(text) + 1, size - 1));
    text[0] = ' ';
    text[size - 1] = '\0';
}

void FillCombos() {
    static rt::Proxy<kavune::s_Cmb_AddItem_> s_Cmb_AddItem_;
    static rt::Proxy<kavune::f_cmbAddUsrCombo_> f_cmbAddUsrCombo_;
    static rt::Proxy<kavune::s_Cmb_ReadItemID_> s_Cmb_ReadItemID_;
    static rt::Proxy<decl::brisel::b_SelPerSsuProc_> b_SelPerSsuProc_;
    static rt::Proxy<decl::brisel::f_GetPeriodStr_> f_GetPeriodStr_;
    // The call receives two numbers through its text parameter, hence the cast.
    const uint32_t groupList[] = {0, kGroupNameList};
    s_Cmb_AddItem_(0, kGroupCombo, 3, reinterpret_cast<const char*>(groupList), &g_filterFields[0], 0);
    g_filter.periodText[0] = '\0';
    f_GetPeriodStr_(&g_taskState.periodFirst, g_filter.periodText);
    // The block points at the task state's dates and the filter's period text rather than holding
    // copies of them.
    decl::brisel::PeriodComboBlock block{};
    block.kind = kPeriodComboKind;
    block.first = &g_taskState.periodFirst;
    block.last = &g_taskState.periodLast;
    block.yearText = g_filter.periodText;
    f_cmbAddUsrCombo_(0, kPeriodCombo, kavune::AsComboProc(b_SelPerSsuProc_.Entry()), &block,
                      static_cast<int>(sizeof block));
    s_Cmb_ReadItemID_(kGroupCombo, 0);
    PrefixBlank(g_filter.groupName, sizeof g_filter.groupName);
}

// The grid's two state words are the task state's settings blocks.
int32_t* StateWord(size_t offset) {
    // The offset is in bytes and must be that of a four-byte word inside FlowTaskState.
    return reinterpret_cast<int32_t*>(reinterpret_cast<uint8_t*>(&g_taskState) + offset);
}

// Restores the last run's view. The combos and the statement's parameters come before OpenGrid,
// which needs the group and the period. Without a data set it returns 1, which consumes the event
// and skips restoring page and row.
int Opened() {
    static rt::Proxy<decl::quentar::s_SetScreenForm_> s_SetScreenForm_;
    static rt::Proxy<decl::dezorav::f_GetValSm_> f_GetValSm_;
    static rt::Proxy<decl::peldor::f_EntryBuildXMLSrdStt_> f_EntryBuildXMLSrdStt_;
    static rt::Proxy<kavune::s_Bm_Select_> s_Bm_Select_;
    g_window.keptAcrossRun = g_taskState.keptAcrossRun;
    g_window.editing = false;
    s_SetScreenForm_(kScreenForm);
    FillCombos();
    f_GetValSm_(nullptr, DataFieldNamed("FLOW_SM"), nullptr);
    f_GetValSm_(nullptr, &g_filterFields[4], nullptr);
    SetGridParameters();
    f_EntryBuildXMLSrdStt_("XFinFlow2Stt.xml", "FinFlow", "Flow_CdDoc", "Flow_Rcd", 0);
    // The second word lies four bytes into rowSettings, the slot where Closing leaves the current
    // record and from which RepositionOnRow takes it below.
    if (!OpenGrid(g_filter.group, StateWord(offsetof(FlowTaskState, gridSettings)),
                  StateWord(offsetof(FlowTaskState, rowSettings) + sizeof(uint32_t))))
        return 1;
    if (g_taskState.activePage == kPostingsPageActive)
        s_Bm_Select_(&g_form, kPageControl, kPostingsPage);
    else
        RepositionOnRow(static_cast<int32_t>(g_taskState.rowSettings[1]));
    return 0;
}

void Closing() {
    static rt::Proxy<kavune::s_Bm_GetActiveID_> s_Bm_GetActiveID_;
    ClearMarks();
    g_filter.filterState = 0;
    // Must be read before CloseGrid, while the list still has its current row. 0 stands for no
    // row.
    g_taskState.rowSettings[1] = GridHasRow() ? static_cast<uint32_t>(g_row.rcd) : 0;
    CloseGrid();
    g_taskState.keptAcrossRun = g_window.keptAcrossRun;
    g_taskState.activePage = s_Bm_GetActiveID_(kPageControl, &g_form) == kPostingsPage ? kPostingsPageActive : 1;
}

// Handles both combos; only the group combo also switches the list's rows, and it must do so
// before the refresh. Marks are cleared first, since leftover ones would still count as hasMarks
// in MenuStates.
void ComboChanged(intptr_t control) {
    if (control == kGroupCombo) {
        PrefixBlank(g_filter.groupName, sizeof g_filter.groupName);
        SetGridGroup(g_filter.group);
    }
    ClearMarks();
    RefreshKeepingRow();
    rt::XRefreshCtl(&g_form, kFlowsGrid);
    rt::XPostCmd(kAfterGroupChange);
}

// The flows grid lost the focus: no row of it is current for the postings pane any more.
void FlowsGridLeft() {
    if (g_grid.dataSet != nullptr) rt::XClearRecord(g_grid.dataSet);
    g_filter.sum = 0;
    g_filter.currencyName[0] = '\0';
    g_filter.documentName[0] = '\0';
    // Redraws the postings pane's grid now that the data set behind it has no current record.
    rt::XRefreshCtl(&g_form, kPostingsGrid);
}

void RowChanged() {
    static rt::Proxy<decl::norgaf::f_InitFinAnl_> f_InitFinAnl_;
    static rt::Proxy<decl::norgaf::f_InitFinSFUsrFunc_> f_InitFinSFUsrFunc_;
    static rt::Proxy<kavune::s_SetRecordStyle_> s_SetRecordStyle_;
    // Bank documents skip both calls; the other groups pass their record on for the row that
    // became current.
    if (g_filter.group != kBankDocumentsGroup) {
        f_InitFinAnl_(0, g_row.rcd, g_row.cdDoc, g_row.docRcd);
        f_InitFinSFUsrFunc_(0, g_row.rcd);
    }
    // The style follows the posting mark, not FlowClosed, which MenuStates uses for its closed
    // input.
    s_SetRecordStyle_(0, kFlowsGrid, g_row.mark != 0 ? kClosedFlowStyle : kPlainStyle);
}

// The group decides which editor opens the record. When it returns, the row is rewritten and the
// grid redrawn whatever the outcome, as no result is looked at.
void OpenRow() {
    static rt::Proxy<decl::norgai::f_LoadBankDoc_> f_LoadBankDoc_;
    static rt::LoadingProxy<decl::savrel::f_FinUob_EditDoc_> f_FinUob_EditDoc_;
    static rt::Proxy<decl::gandur::f_EditFlowFrm_> f_EditFlowFrm_;
    if (!GridHasRow()) return;
    if (g_filter.group == kBankDocumentsGroup)
        f_LoadBankDoc_(g_row.rcd, 1, nullptr);
    else if (g_filter.group == kCommitmentsGroup)
        f_FinUob_EditDoc_(g_row.rcd, nullptr, &g_grid, RowRecordField(), nullptr);
    else
        f_EditFlowFrm_(g_row.rcd, 1);
    RewriteRow();
    rt::XRefreshCtl(&g_form, kFlowsGrid);
}

void DocumentLinks() {
    static rt::Proxy<decl::weskan::f_VisualDocumentsLinks_> f_VisualDocumentsLinks_;
    if (!GridHasRow()) return;
    // Bank document kinds are shifted by 800 to keep them apart from the other kinds: cdDoc 5 is
    // sent as 805 for a bank document and as 5 for any other group.
    const int kind = g_filter.group == kBankDocumentsGroup ? g_row.cdDoc + kBankDocumentKindBase : g_row.cdDoc;
    f_VisualDocumentsLinks_(g_row.rcd, static_cast<int16_t>(kind));
}

void EditPostings() {
    static rt::Proxy<decl::brisel::s_UF_ReadDatasetAbs_> s_UF_ReadDatasetAbs_;
    static rt::Proxy<decl::brisel::s_UF_ClearDataset_> s_UF_ClearDataset_;
    if (!GridHasRow()) return;
    // A read that answers 0 clears the table, so the record of an earlier row is not left in it
    // for the posting editor.
    if (g_row.cntRcd != 0 && s_UF_ReadDatasetAbs_(0, &ob::g_ptnRkTable, g_row.cntRcd) == 0)
        s_UF_ClearDataset_(&ob::g_ptnRkTable);
    EditFlowPostings();
    RefreshKeepingRow();
}

void Print() {
    static rt::Proxy<decl::quentar::s_GetRepCargo_> s_GetRepCargo_;
    g_window.editing = true;
    auto* cargo = reinterpret_cast<PrintCargo*>(s_GetRepCargo_());
    if (cargo == nullptr) return;
    // The filter's buffers are larger than the cargo's, 205 bytes against 51 for the group name,
    // so the limits come from the cargo's fields.
    rt::XStrCopy(cargo->groupName, g_filter.groupName, sizeof cargo->groupName - 1);
    rt::XStrCopy(cargo->periodText, g_filter.periodText, sizeof cargo->periodText - 1);
    cargo->base = g_grid.dataSet;
    cargo->record = &g_row.rcd;
}

// Leaves early when both dates equal the kept pair. Otherwise SetGridParameters has to run before
// RefreshGrid, or the statement would read the old period. As kShowPostings keeps the period too,
// returning to the flows page costs a refresh only if the dates changed meanwhile.
void PeriodChanged() {
    static rt::Proxy<kavune::s_Cmb_ReadItemID_> s_Cmb_ReadItemID_;
    rt::WidgetIfF_Slot4(Widget(&g_form, 0), kScreenForm);
    if (PeriodFirst() == g_window.previousFirst && PeriodLast() == g_window.previousLast) return;
    s_Cmb_ReadItemID_(kPeriodCombo, 0);
    SetGridParameters();
    RefreshGrid();
}

// A cancelled choice changes nothing. After a choice the four site parameters are all replaced
// before the refresh, because the statement reads them from g_params.
void ChangeOfSite() {
    static rt::Proxy<kavune::s_Cmb_ReadItem_> s_Cmb_ReadItem_;
    if (!rt::XChooseSite()) return;
    const SystemInfo& info = rt::XSystemInfo();
    g_params.multiSite = static_cast<int32_t>(info.multiSite);
    g_params.site = rt::XSite();
    g_params.user = static_cast<int32_t>(info.user);
    g_params.firm = static_cast<int32_t>(info.firm);
    s_Cmb_ReadItem_(0);
    RefreshGrid();
}

// The grid with the focus: the postings pane's, or the flows'.
bool PostingsGridCurrent() {
    static rt::Proxy<kavune::s_Bm_GetActiveID_> s_Bm_GetActiveID_;
    // Goes by the page control's active page, not by the keyboard focus.
    return s_Bm_GetActiveID_(kPageControl, &g_form) == kPostingsPage;
}

void MenuStates() {
    static rt::Proxy<decl::quentar::s_SizeMarker_> s_SizeMarker_;
    static rt::Proxy<kavune::s_Mnu_ItemFlag_> s_Mnu_ItemFlag_;
    if (rt::XMultiSite()) {
        constexpr int kSiteMenu = 64;
        s_Mnu_ItemFlag_(kSiteMenu, kChangeOfSite, kavune::kMenuHidden, 0);
        s_Mnu_ItemFlag_(kSiteMenu, kChangeOfSite, kavune::kMenuDisabled, 0);
    }
    const bool postings = PostingsGridCurrent();
    const bool hasRow = GridHasRow();
    // Inputs taken from g_row are guarded by hasRow: without a row, TakenBeforeWindow zeroes only
    // its kind and record, so mark, type and date may still be those of an earlier row.
    CommandInputs in{};
    in.siteRestricted = SiteRestricted();
    in.flowsGridCurrent = !postings;
    in.postingsGridCurrent = postings;
    in.hasRow = hasRow;
    in.hasMarks = s_SizeMarker_(kMarkedFlows, 0) > 0;
    in.postingMark = hasRow ? g_row.mark : 0;
    in.closed = hasRow && FlowClosed(g_row.type, g_row.cdTpl, g_row.stt);
    // A strict comparison: a row dated exactly on the first open date is not before it.
    in.beforeFirstOpen = hasRow && g_row.oprDat < g_window.firstOpenDate;
    in.documentGroup = g_filter.group == kBankDocumentsGroup || g_filter.group == kCommitmentsGroup;
    ApplyCommandStates(CommandStatesOf(in));
}

// What the site selection, the grid and the postings pane leave to the window.
bool TakenBeforeWindow(int event, intptr_t argument) {
    static rt::Proxy<kavune::s_DSRX_Proc_> s_DSRX_Proc_;
    static rt::Proxy<decl::peldor::f_Entry_ProcPnl_> f_Entry_ProcPnl_;
    if (event == kChangeOfSite) {
        ChangeOfSite();
        return true;
    }
    // While the list has no data set it is not asked, and the event goes on to the pane.
    if (g_grid.dataSet != nullptr && s_DSRX_Proc_(&g_grid, event, argument) != 0) return true;
    // Must come before the pane is called, or g_row would still name the row that was current
    // last.
    if (!GridHasRow()) {
        g_row.cdDoc = 0;
        g_row.rcd = 0;
    }
    const int pane =
        f_Entry_ProcPnl_(&g_form, event, argument, RowKindField(), RowRecordField(), kPostingsPaneFlags, 0);
    // The pane's claim is overruled for delete requests and for events whose argument is the
    // postings grid. So a posting's deletion still reaches WindowEvent, which updates the flow's
    // row.
    return pane != 0 && event != kEventDeleteRequest && argument != kPostingsGrid;
}

// Answers 1 only when Opened fails or for kNothing; all other events end with 0, handled or not.
int WindowEvent(int event, intptr_t argument) {
    static rt::Proxy<decl::peldor::f_Entry_RstPrwEx_> f_Entry_RstPrwEx_;
    static rt::Proxy<kavune::s_Bm_Select_> s_Bm_Select_;
    switch (event) {
        case kEventOpened:
            return Opened();
        case kEventClosing:
            Closing();
            break;
        case kEventReload:
        case kRefresh:
        case kPrinted:
            if (event == kPrinted) g_window.editing = false;
            RefreshGrid();
            break;
        case kPost:
        case kUnpost:
            // Posting and unposting share one routine, with true meaning post.
            PostMarkedFlows(event == kPost, g_window.firstOpenDate);
            break;
        case kGroupOperation:
            RunGroupOperation(g_filter.group, g_window.firstOpenDate);
            break;
        case kEventFieldChanged:
            if (argument == kPeriodCombo || argument == kGroupCombo) ComboChanged(argument);
            break;
        case kEventFocusLeft:
        case kEventFocusLeftAlt:
            if (argument == kFlowsGrid) FlowsGridLeft();
            break;
        case kEventDeleteRequest:
            // The postings pane deleted a posting: the flow's row shows its new state.
            if (argument == kPostingsGrid) {
                RewriteRow();
                RefreshGrid();
            }
            return 0;
        case kEventRowStyle:
            RowChanged();
            break;
        case kEventBind:
            f_Entry_RstPrwEx_(6, &g_taskState.periodFirst, &g_taskState.periodLast, &g_taskState.postingsPane, 0, 0,
                              &g_form, kPageControl, kPostingsPage, kFlowsPage, 0, 0, 0, 0);
            break;
        case kOpenRow:
            OpenRow();
            break;
        case kEventMenuStates:
            MenuStates();
            break;
        case kDocumentLinks:
            DocumentLinks();
            break;
        case kNothing:
            return 1;
        case kEditPostings:
            if (PostingsGridCurrent()) EditPostings();
            break;
        case kShowPostings:
            // Kept before the switch, so that PeriodChanged can tell on return whether the period
            // was altered on the postings page.
            KeepPeriod();
            s_Bm_Select_(&g_form, kPageControl, kPostingsPage);
            break;
        case kWindowClose:
            rt::XEndForm(kEventEsc);
            break;
        case kPrint:
            Print();
            break;
        case kPeriodChanged:
            // The argument is the page concerned; only the flows page makes the list follow the
            // period.
            if (argument == kFlowsPage) PeriodChanged();
            break;
        default:
            break;
    }
    return 0;
}

}  // namespace

// The pointers lead into the static g_filterFields, so they stay valid after the vector is gone
// and must not be freed.
std::vector<FdHead*> RegisterFilterEntries() {
    std::vector<FdHead*> entries;
    for (MeroFD& field : g_filterFields) entries.push_back(&field);
    return entries;
}

// The date and the group must be set before XRunForm, because Opened and the commands read them
// while the form runs. The group is stored back only after the form has ended, and XEnvLink is
// paired with XEnvUnlink around it.
void RunRegisterWindow(uint16_t firstOpenDate) {
    g_window.firstOpenDate = firstOpenDate;
    g_filter.group = g_taskState.group;
    const CFormCallback callback(&FlowRegisterProc);
    rt::XEnvLink();
    rt::XRunForm(&g_form, &callback, &rt::g_meroModule);
    rt::XEnvUnlink();
    g_taskState.group = g_filter.group;
}

// An answer of 1 tells that the event was consumed; the window's switch then never sees it.
int FlowRegisterProc(int event, intptr_t argument) {
    if (TakenBeforeWindow(event, argument)) return 1;
    return WindowEvent(event, argument);
}

}  // namespace velta::dobrant
