/*
 * Shows the period's obligations in a grid and carries out the page's commands on them.
 * RubFinPageProc offers an event to the common handlers and the grid first, then handles what is
 * left. Reading a row fills g_row and g_sums, and the row styles, menu states, document links and
 * report parameters all take their values from there. Editing and posting end by reading the whole
 * grid anew. The current obligation's key is kept in g_taskState when the page closes, so that the
 * next opening can return to it.
 */
#include "fin_commitments_page.h"

#include <cstring>

#include "access_flags.h"
#include "commitment_editing.h"
#include "commitment_grid.h"
#include "commitments_page.h"
#include "common_handlers.h"
#include "financial_obligations/exports.h"
#include "grid_records.h"
#include "kekv_combo.h"
#include "menu_items.h"
#include "obligation_lines_text.h"
#include "obligation_tables.h"
#include "page_handlers.h"
#include "page_selection.h"
#include "payment_group_sums.h"
#include "post_documents.h"
#include "register_fields.h"
#include "statement_grid.h"
#include "statements.h"
#include "table_definition.h"
#include "task_state.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/peldor.h"
#include "velta/abi/procs/quentar.h"
#include "velta/abi/procs/weskan.h"
#include "velta/boxes.h"
#include "velta/controls.h"
#include "velta/dates.h"
#include "velta/fields.h"
#include "velta/module.h"
#include "velta/proxies.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "velta/window_helpers.h"

namespace velta::ardelin {
namespace {

namespace ob = obligations;
namespace kavune = decl::kavune;

constexpr uint32_t kGrid = 0x9000003;
constexpr uint32_t kRegistersGrid = 0x9000001;
constexpr uint32_t kFilterCodeControl = 0x6000005;
constexpr uint32_t kFilterNameControl = 0x6000006;
constexpr uint32_t kPageMarks = 1704;
// The same number is the mark set of this page's grid in grid_records.cpp, and posting takes its
// marked obligations from it.
constexpr uint32_t kObligationMarks = 1705;
constexpr int kReload = 5501;
constexpr int kEdit = 318;
constexpr int kPost = 281;
constexpr int kUnpost = 275;
constexpr int kDocumentLinks = 300;
constexpr int kPostingMode = 1101;
constexpr int kPrintParameters = 1947;
constexpr int kPrintFields = 1962;
constexpr int kRegisterReport = 1330;
constexpr int kDayReport = 1364;
constexpr uint8_t kSelectionOnly = 4;  // report cargo byte 67: no selection asked
constexpr int kScreenForm = 1248;
constexpr int kRefreshWindow = 351;
constexpr int32_t kAllPayments = 0;
constexpr int kPostedInFull = 2;
constexpr int kOpenStyle = 1;
constexpr int kSettledStyle = 514;
constexpr int kPostedStyle = 516;
// A control with this id does not get the focus back in RefocusThroughGrid.
constexpr uint32_t kNeverRefocused = 8880;

const ob::PaymentGroupStatements kGroupSums = {sql::kGroupArticleSums, sql::kGroupCardSums, sql::kStaleCardGroups,
                                               sql::kOrphanAnalytics, sql::kDuplicateGroups};

// The row the grid stands on; the sums go to the register's "_FIN_RST" fields.
struct ObligationRow {
    int32_t rcd;                            // RubFin_Rcd
    int32_t commitment;                     // RubFin_RecRcd
    int16_t docCode;                        // RubFin_CdDoc
    uint16_t date;                          // sFinRstFinDt
    int32_t number;                         // sFinRstFinNmr
    char counterparty[TextBytes(255)];      // RubFin_PtnNm
    char commitmentNumber[TextBytes(100)];  // RubRec_DcCd
    uint16_t registerDate;                  // sFinRstDat
    uint8_t mark;                           // RUBFIN_MB: 0 not posted, 1 in part, 2 in full
};
// One shared buffer for the whole page: it describes whichever row was read last, so code that
// uses it asks the grid for its current key first.
ObligationRow g_row;

// Grid() takes these entries by index, and the first is also its key field. A new entry must be
// added to the column list there at the place that matches the statement.
MeroFD g_rowFields[] = {
    ob::StoredField("RubFin_Rcd", nullptr, &g_row.rcd, ob::kInt32),
    ob::StoredField("RubFin_RecRcd", nullptr, &g_row.commitment, ob::kInt32),
    ob::StoredField("RubFin_CdDoc", nullptr, &g_row.docCode, ob::kInt16),
    ob::StoredField("sFinRstFinDt", nullptr, &g_row.date, ob::kDate),
    ob::StoredField("sFinRstFinNmr", nullptr, &g_row.number, ob::kInt32),
    ob::TextField("RubFin_PtnNm", nullptr, g_row.counterparty),
    ob::TextField("RubRec_DcCd", nullptr, g_row.commitmentNumber),
    ob::StoredField("sFinRstDat", nullptr, &g_row.registerDate, ob::kDate),
};
MeroFD g_linesField = ob::TextField("sFinRstShRz", nullptr, g_sums.obligationLines);
MeroFD g_markField = ob::StoredField("RUBFIN_MB", nullptr, &g_row.mark, ob::kByte);

// The analytics filter combo's block: the dictionary's mode words and the filter's cell.
uint32_t g_filterMode[2];

// The cast does not check what was found, so the name must be that of a MeroFD.
MeroFD* RegisterField(const char* name) { return static_cast<MeroFD*>(XFindFD(name)); }

int RubFinReadRow(int32_t, TableDescr* row) { return ob::ReadObligationLines(sql::kObligationLines, row); }

// Built on the first call rather than at program start, so the fields looked up by name are
// searched for only when the page first gets an event. The 16 result columns are bound by
// position: eight row fields, six sums, the lines text and the posting mark. Their order must
// follow that of kPeriodObligations.
StatementGrid& Grid() {
    static StatementGrid grid(PageGrid(kObligationsPage),
                              {sql::kPeriodObligations,
                               {FilterField("sFinPrmOuRcd"), FilterField("sFinPrmDateBeg"),
                                FilterField("sFinPrmDateEnd"), RegisterField("sFinPrmARcd2")},
                               {&g_rowFields[0], &g_rowFields[1], &g_rowFields[2], &g_rowFields[3], &g_rowFields[4],
                                &g_rowFields[5], &g_rowFields[6], &g_rowFields[7], SumField("sFinRstSm"),
                                SumField("sFinRstSmPaid"), SumField("sFinRstSmPAnl"), SumField("sFinRstSmPRest"),
                                SumField("sFinRstSmAnl"), SumField("sFinRstSmARest"), &g_linesField, &g_markField},
                               &g_rowFields[0],
                               "RubFin",
                               RubFinReadRow,
                               nullptr});
    return grid;
}

// Picks which remainder counts for the page: values 1 and 3 use the payments, while others, such
// as 0 or 2, use the analytics.
bool ByPayments() { return g_cargo.distributionControl == 1 || g_cargo.distributionControl == 3; }

// The marks are cleared and the filter is opened before the grid, because the grid's statement
// takes the period and its other parameters from the filter fields. The last steps need an open
// grid.
int OpenPage() {
    static rt::Proxy<decl::quentar::s_ClearMarks_> s_ClearMarks_;
    static rt::Proxy<decl::quentar::s_SetScreenForm_> s_SetScreenForm_;
    static rt::Proxy<decl::peldor::f_EntryBuildXMLSrdStt_> f_EntryBuildXMLSrdStt_;
    s_ClearMarks_(kPageMarks);
    s_ClearMarks_(kObligationMarks);
    ob::AttachKekvCombo(kFilterCodeControl, kFilterNameControl, 0, g_filterMode, &g_register.filterSecond);
    OpenPageFilter();
    f_EntryBuildXMLSrdStt_("XRubFinStt.xml", "RubFin", "RubFin_CdDoc", "RubFin_Rcd", 0);
    // A grid that does not open ends the event with 1; the screen form and the page command are
    // then left as they were.
    if (!Grid().Open()) return 1;
    // Goes back to the obligation that ClosePage remembered.
    Grid().Seek(g_taskState.obligationRecord);
    rt::XRefreshCtl(nullptr, kGrid);
    rt::XSelectIndex(&ob::g_rubFinTable, 1);
    s_SetScreenForm_(kScreenForm);
    g_taskState.pageCommand = kShowObligations;
    return 0;
}

void ClosePage() {
    g_taskState.pageCommand = kShowObligations;
    // The key has to be read while the grid is still open.
    g_taskState.obligationRecord = Grid().CurrentKey();
    Grid().Close();
}

int PeriodChanged() {
    // The year follows the period only when both ends lie in the same year: January to March sets
    // it, December to January leaves the previous one.
    if (XYear(g_taskState.periodFirst) == XYear(g_taskState.periodLast))
        g_taskState.year = XYear(g_taskState.periodFirst);
    SetRubRecFilter();
    // The answer is turned round: a successful reload gives 0 and lets the event go on, a failed
    // one gives 1.
    return Grid().Reload() ? 0 : 1;
}

// Styles are set in two steps, and the posted one comes last. With control by payments, a row with
// a rest of 0 gets 514; if its mark is 1 or 2, 516 is set after that.
void DrawRow() {
    static rt::Proxy<kavune::s_SetRecordStyle_> s_SetRecordStyle_;
    const int64_t rest = ByPayments() ? g_sums.rest : g_sums.analyticsRest;
    s_SetRecordStyle_(0, kGrid, rest != 0 ? kOpenStyle : kSettledStyle);
    if (g_row.mark != 0) s_SetRecordStyle_(0, kGrid, kPostedStyle);
}

// The focus passes through the grid, where the form has it, on its way back to the control that had it.
void RefocusThroughGrid(uint32_t focused) {
    // The grid is asked for first because the form may not have it; the control that had the focus
    // gets it back either way.
    if (rt::g_meroWindow->ControlObject(nullptr, kGrid) != nullptr)
        rt::g_meroWindow->SetFocus(nullptr, kGrid, VELTA_SOURCE_FILE, __LINE__);
    if (focused != kNeverRefocused) rt::g_meroWindow->SetFocus(nullptr, focused, VELTA_SOURCE_FILE, __LINE__);
}

// The grid's rows are read anew as a whole, since the editor may have changed any of the
// commitment's obligations; the edited row stays current. A focused control (0: none) gets the focus
// back through the grid.
void ReadGridAnew(uint32_t focused = 0) {
    Grid().ReadAnew();
    g_filter.document = 0;
    if (focused != 0) RefocusThroughGrid(focused);
    rt::XRefreshCtl(nullptr, kGrid);
}

// The obligation in Brasko's editor, its legal commitment current in RubRec meanwhile; an edit that
// changed the postings posts the marked obligations unless the ledger shows this one posted in full.
void Edit() {
    static rt::LoadingProxy<decl::brasko::f_RubFinEdtDoc_> f_RubFinEdtDoc_;
    static rt::Proxy<decl::peldor::f_Entry_GetDocStt_> f_Entry_GetDocStt_;
    const int32_t obligation = Grid().CurrentKey();
    // A key of 0 means that there is no current row, so there is nothing to edit.
    if (obligation == 0) return;
    // Taken before the editor runs, since the editor may move the focus.
    const uint32_t focused = rt::XFocusCtl();
    rt::XSelectIndex(&ob::g_rubFinTable, 1);
    ob::g_rubFin.rcd = obligation;
    // If the obligation can no longer be found by its key, the editor is not opened and the grid
    // is not read anew.
    if (rt::XFastGetKey(&ob::g_rubFinTable, __FILE_NAME__, __LINE__) == 0) return;
    {
        // The inner block limits how long RubRec is repositioned: the keeper ends with it, before
        // the grid is read anew.
        rt::ScopeState keep(&ob::g_rubRecTable);
        rt::XSelectIndex(&ob::g_rubRecTable, 2);
        ob::g_rubRec.rcd = ob::g_rubFin.recRcd;
        rt::XFastGetKey(&ob::g_rubRecTable, __FILE_NAME__, __LINE__);
        const int result = f_RubFinEdtDoc_(obligation, g_cargo.defaultCounterparty, g_access.canEdit, Grid().DataSet());
        // The ledger is asked only after the editor reports changed postings. An answer of 2 means
        // posted in full and skips the posting; any other answer leads to it.
        if (result == kEditorChangedPostings && f_Entry_GetDocStt_(ob::g_rubFin.cdDoc, obligation, 0) != kPostedInFull)
            ob::PostRfoDocuments({1, 1, Grid().DataSet(), &Grid().Record(), kObligationMarks, nullptr});
    }
    ReadGridAnew(focused);
}

// Posting and unposting share one call that differs in its first value, 1 to post and 0 to unpost.
// The grid is read anew afterwards because the marks of several rows may have changed.
void ChangeState(int event) {
    ob::PostRfoDocuments({event == kPost ? 1 : 0, 1, Grid().DataSet(), &Grid().Record(), kObligationMarks, nullptr});
    ReadGridAnew();
    rt::XSetCtlValue(nullptr, kGrid);
}

void ShowDocumentLinks() {
    static rt::Proxy<decl::weskan::f_VisualDocumentsLinks_> f_VisualDocumentsLinks_;
    // The key test guards g_row, whose number and document code are meaningful only with a current
    // row.
    if (Grid().CurrentKey() != 0) f_VisualDocumentsLinks_(g_row.rcd, g_row.docCode);
}

void RepairPaymentGroups() {
    if (rt::XQueryBoxStr("Внимание",
                         "Выполнить доктор, который уравняет суммы оплаты по шифрам в ПП и ФО(за исключением тех ПП "
                         "которые используются в нескольких ФО)?",
                         0, 0) != decl::maltorn::kAnswerYes)
        return;
    // Reached only on an explicit yes; any other answer leaves the payment groups untouched.
    ob::UpdRfoSm(kGroupSums, kAllPayments);
    // The window's refresh is posted as a command of its own instead of being carried out here.
    rt::XPostCmd(kRefreshWindow);
}

// 1 when the register report's selection was cancelled, which ends the event.
int PrintParameters(intptr_t report) {
    static rt::Proxy<decl::quentar::s_GetRepCargo_> s_GetRepCargo_;
    uint8_t* cargo = s_GetRepCargo_();
    if (cargo == nullptr) return 0;
    // The selection is asked for unless byte 67 is 4. Accepting it gives 0 and the report goes on;
    // cancelling gives 1.
    if (report == kRegisterReport && cargo[67] != kSelectionOnly) return AskRegisterSelection(cargo, 0, 0, 0) ? 0 : 1;
    if (report == kDayReport) {
        // The key is not used here; the call precedes the reads of g_row below.
        Grid().CurrentKey();
        PutDayReportCargo(cargo, g_row.registerDate);
        // The date takes bytes 73 and 74, so the number starts at 75 and fills 75 to 78. Copying
        // bytes avoids a 32-bit write to an odd offset.
        std::memcpy(cargo + 73, &g_row.date, sizeof g_row.date);
        std::memcpy(cargo + 75, &g_row.number, sizeof g_row.number);
    }
    return 0;
}

void MenuStates() {
    static rt::Proxy<kavune::s_Mnu_ItemFlag_> s_Mnu_ItemFlag_;
    // Without a data set there are no rows to judge by, so the menu is left as it is.
    if (Grid().DataSet() == nullptr) return;
    // A row counts as current only while the grid has the focus, so moving to a filter control
    // turns off the commands that need a row.
    const bool current = rt::XFocusCtl() == kGrid && Grid().CurrentKey() != 0;
    // The mark decides which way posting can go: 0 offers only posting, 2 only unposting, and 1,
    // posted in part, offers both. Item 338 depends on the right to insert and needs no current
    // row.
    const ob::MenuItemState states[] = {
        {203, 338, g_access.canInsert != 0},
        {203, kEdit, ObligationEditOffered(current)},
        {203, 322, false},
        {203, kPost, current && g_row.mark != ob::kPostedInFull},
        {203, kUnpost, current && g_row.mark != ob::kUnposted},
        {1931, 358, false},
        {4012, 358, false},
        {1931, 1100, true},
        {1931, 368, true},
    };
    ob::ApplyMenuItemStates(states);
    s_Mnu_ItemFlag_(203, kPostingMode, kavune::kMenuChecked, g_register.postingMode != 0 ? 1 : 0);
}

}  // namespace

// Without the right to edit, a row can still be offered: with control value 2 and paid analytics
// of 0 the answer is true, with control value 1 it is false. The current row is tested first
// because g_sums describes a row only when there is one.
bool ObligationEditOffered(bool current) {
    if (!current) return false;
    return g_access.canEdit != 0 || (!ByPayments() && g_sums.paidAnalytics == 0);
}

// Returning 1 ends the event here, 0 lets it go on. The common handlers and the grid come first,
// so an event the grid takes never reaches the switch.
int RubFinPageProc(int event, intptr_t argument) {
    if (OfferToPageGrid(event, argument, Grid().Record())) return 1;
    switch (event) {
        case kEventOpened:
            return OpenPage();
        case kEventClosing:
            ClosePage();
            return 0;
        case kEventFieldChanged:
        case kReload:
            return PeriodChanged();
        case kEventRowStyle:
            DrawRow();
            return 0;
        case kEdit:
        // The ids of two grids also arrive as events and open the editor just as command 318 does.
        case static_cast<int>(kRegistersGrid):
        case static_cast<int>(kGrid):
            Edit();
            return 1;
        case kPost:
        case kUnpost:
            ChangeState(event);
            return 1;
        case kDocumentLinks:
            ShowDocumentLinks();
            return 1;
        case kRepairPaymentGroups:
            RepairPaymentGroups();
            return 1;
        case kPostingMode:
            // Any nonzero mode becomes 0 and 0 becomes 1; MenuStates shows the result as the
            // item's check mark.
            g_register.postingMode = g_register.postingMode != 0 ? 0 : 1;
            return 1;
        case kPrintParameters:
            return PrintParameters(argument);
        case kPrintFields:
            SetRegisterPrintFields(false);
            return 0;
        case kEventMenuStates:
            MenuStates();
            return 0;
        default:
            return 0;
    }
}

}  // namespace velta::ardelin
