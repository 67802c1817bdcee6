/*
 * Runs the payment orders page: a statement-driven grid filtered by journal, period and unit, with
 * opening, printing and menu states for the current order. BnkDocPageProc receives the window's
 * events and passes them to the functions above it. The journal travels from the combo's word to
 * the task state and the register fields before the statement reads it. Printing remembers the
 * current order, and the event after the print restores it.
 */
#include "payments_page.h"

#include <cstddef>
#include <vector>

#include "access_flags.h"
#include "commitment_grid.h"
#include "commitments_page.h"
#include "common_handlers.h"
#include "fin_commitments_page.h"
#include "financial_obligations/exports.h"
#include "grid_records.h"
#include "menu_items.h"
#include "obligation_tables.h"
#include "page_handlers.h"
#include "page_selection.h"
#include "register_fields.h"
#include "statement_grid.h"
#include "statements.h"
#include "table_definition.h"
#include "task_state.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/norgai.h"
#include "velta/abi/procs/peldor.h"
#include "velta/abi/procs/porvek6.h"
#include "velta/abi/procs/quentar.h"
#include "velta/controls.h"
#include "velta/dates.h"
#include "velta/fields.h"
#include "velta/proxies.h"
#include "velta/saved_state.h"
#include "velta/tables.h"

namespace velta::ardelin {
namespace {

namespace ob = obligations;
namespace kavune = decl::kavune;
namespace quentar = decl::quentar;

constexpr uint32_t kGrid = 0x9000004;
constexpr uint32_t kJournalCodeControl = 0x6000007;
constexpr uint32_t kJournalNameControl = 0x6000008;
constexpr uint32_t kPageMarks = 1704;
constexpr uint32_t kObligationMarks = 1705;
constexpr uint32_t kPaymentMarks = 503;
constexpr uint8_t kJournalProcess = 6;
constexpr int16_t kJournalDocCode = 1;
constexpr int kReload = 5501;
constexpr int kOpen = 318;
constexpr int kPrintMarked = 1949;
constexpr int kPrintMarkedOther = 1951;
constexpr int kAfterPrint = 1950;
constexpr int kAfterPrintOther = 1952;
constexpr int kPrintFields = 1962;
constexpr int kScreenForm = 797;
constexpr int kPostedStyle = 516;
constexpr uint16_t kCargoCleared = 8 | 1;
constexpr uint16_t kCargoMarkedPrint = 16;
constexpr uint16_t kCargoMarked = 4;

// The report cargo of the payment orders' prints: the list and its record field at native width.
#pragma pack(push, 1)
struct PaymentPrintCargo {
    uint8_t reserved[65];
    uint16_t flags;
    uint8_t reserved67[262];
    TableDescr* rows;
    const MeroFD* record;
};
#pragma pack(pop)
static_assert(offsetof(PaymentPrintCargo, flags) == 65 && offsetof(PaymentPrintCargo, rows) == 329);
static_assert(offsetof(PaymentPrintCargo, record) == 329 + sizeof(void*));
static_assert(sizeof(PaymentPrintCargo) <= quentar::kReportCargoSize);

int16_t g_comboJournal;   // the combo's word: the task state's journal is packed out of alignment
uint8_t g_mark;           // BNKDOC_MB: 0 not posted, 1 in part, 2 in full
// RememberBnkDoc fills the second word and RestoreBnkDoc uses it up.
int32_t g_remembered[2];  // the second word: the payment order current before a print, 0 none
MeroFD g_markField = ob::StoredField("BNKDOC_MB", nullptr, &g_mark, ob::kByte);

MeroFD* PaymentField(const char* name) { return ob::FieldOf(ob::g_bnkDocRTable, name); }
MeroFD* RegisterField(const char* name) { return static_cast<MeroFD*>(XFindFD(name)); }

// The journal chosen in the combo is what the next run of the statement reads.
void TakeJournal() { BnkDocBeforeRefresh(); }

// Built on first use, since the field lookups by name run in its initialiser. The order of the
// parameter and column lists has to match the statement's.
StatementGrid& Grid() {
    static StatementGrid grid(PageGrid(kPaymentsPage),
                              {sql::kPeriodPaymentOrders,
                               {RegisterField("SQL_JrnRcd"), FilterField("sFinPrmDateBeg"),
                                FilterField("sFinPrmDateEnd"), FilterField("sFinPrmOuRcd")},
                               {PaymentField("BnkDoc_Rcd"), PaymentField("BnkDoc_CdDoc"), PaymentField("BnkDoc_JrnRcd"),
                                PaymentField("BnkDoc_DocNmr"), PaymentField("BnkDoc_DocDat"), PaymentField("BnkDoc_Sm"),
                                PaymentField("BnkDoc_Stt"), &g_markField},
                               PaymentField("BnkDoc_Rcd"),
                               "BnkDocR",
                               nullptr,
                               TakeJournal});
    return grid;
}

// The combo keeps a copy of the block, whose addresses name the document code and the journal.
void AttachJournalCombo() {
    static rt::Proxy<kavune::f_cmbAddUsrCombo_> f_cmbAddUsrCombo_;
    static rt::Proxy<decl::porvek6::s_JR_ProcAdvCmb_> s_JR_ProcAdvCmb_;
    g_register.journalDocCode = kJournalDocCode;
    // Loaded before the grid first runs TakeJournal, which copies this word back into the task
    // state; otherwise a stale value would replace the saved journal.
    g_comboJournal = g_taskState.journal;
    decl::porvek6::JournalComboBlock block{kJournalProcess, &g_register.journalDocCode, &g_comboJournal, 1};
    f_cmbAddUsrCombo_(kJournalCodeControl, kJournalNameControl, kavune::AsComboProc(s_JR_ProcAdvCmb_.Entry()), &block,
                      static_cast<int>(sizeof block));
}

// Clears the marks, prepares the combo and filter, and only then opens the grid, whose statement
// depends on both. Returns 1 when the grid does not open; the screen form and page command are
// then left as they were.
int OpenPage() {
    static rt::Proxy<quentar::s_ClearMarks_> s_ClearMarks_;
    static rt::Proxy<quentar::s_SetScreenForm_> s_SetScreenForm_;
    static rt::Proxy<decl::peldor::f_EntryBuildXMLSrdStt_> f_EntryBuildXMLSrdStt_;
    s_ClearMarks_(kPageMarks);
    s_ClearMarks_(kObligationMarks);
    AttachJournalCombo();
    OpenPageFilter();
    f_EntryBuildXMLSrdStt_("XBnkDocStt.xml", "BnkDocR", "BnkDoc_CdDoc+800", "BnkDoc_Rcd", 0);
    if (!Grid().Open()) return 1;
    rt::XRefreshCtl(nullptr, kGrid);
    s_SetScreenForm_(kScreenForm);
    g_taskState.pageCommand = kShowPayments;
    return 0;
}

// Saves the page and journal in the task state, from which AttachJournalCombo starts at the next
// opening.
void ClosePage() {
    g_taskState.pageCommand = kShowPayments;
    g_taskState.journal = g_comboJournal;
    Grid().Close();
}

int PeriodChanged() {
    static rt::Proxy<quentar::s_ClearMarks_> s_ClearMarks_;
    // The marks stand for rows of the old result, so they go before the statement runs for the new
    // period.
    s_ClearMarks_(kPaymentMarks);
    // A period within one year moves the working year to it; one that crosses New Year leaves the
    // year unchanged.
    if (XYear(g_taskState.periodFirst) == XYear(g_taskState.periodLast))
        g_taskState.year = XYear(g_taskState.periodFirst);
    SetRubRecFilter();
    return Grid().Reload() ? 0 : 1;
}

void DrawRow() {
    static rt::Proxy<kavune::s_SetRecordStyle_> s_SetRecordStyle_;
    // Orders posted in part and in full (1 and 2) share one style; 0 returns the row to the plain
    // one.
    s_SetRecordStyle_(0, kGrid, g_mark != 0 ? kPostedStyle : 0);
}

// A bank document without a proposal of its own opens as editable.
int EditorMode() {
    const MeroFD* proposal = RegisterField("tmBank_Prop");
    // A field that is not found counts as empty, and the test for it comes before its storage is
    // read.
    const bool empty = proposal == nullptr || static_cast<const char*>(proposal->storage)[0] == '\0';
    return empty ? 1 : 0;
}

// The payment group of the order is brought in step before NORGAI's editor opens it; the editor may
// move RubFin's buffer, which the pages read on.
void OpenPaymentOrder() {
    static rt::LoadingProxy<decl::brasko::f_IsBnkInGrp_> f_IsBnkInGrp_;
    static rt::LoadingProxy<decl::brasko::f_UpdateRfoGrpEdit_> f_UpdateRfoGrpEdit_;
    static rt::Proxy<decl::norgai::f_LoadBankDoc_> f_LoadBankDoc_;
    static rt::Proxy<kavune::s_DSRX_Refresh_> s_DSRX_Refresh_;
    const int32_t payment = Grid().CurrentKey();
    if (payment == 0) return;
    // Only an order that belongs to a group is updated, using the financial commitment still in
    // RubFin's buffer; this has to happen before the editor can move that buffer.
    if (f_IsBnkInGrp_(payment) != 0) f_UpdateRfoGrpEdit_(payment, ob::g_rubFin.rcd, 0);
    // Paired with s_RestBaseFld below: everything between the two may change RubFin's buffer. The
    // request is filled from the current order's buffer before the editor starts.
    s_StoreBaseFld(&ob::g_rubFinTable);
    decl::norgai::BnkDocOpenRequest request{};
    request.docCode = ob::g_bnkDoc.cdDoc;
    request.journal = ob::g_bnkDoc.jrnRcd;
    f_LoadBankDoc_(payment, EditorMode(), &request);
    s_RestBaseFld(&ob::g_rubFinTable);
    s_DSRX_Refresh_(&Grid().Record(), 0);
    rt::XRefreshCtl(nullptr, kGrid);
}

// The marks of the set stand for the rows' bookmarks; the report reads them by BnkDoc_Rcd, so each
// that still finds its row is marked again by the row's record number.
void PrintMarked(int event) {
    static rt::Proxy<quentar::s_GetRepCargo_> s_GetRepCargo_;
    static rt::Proxy<quentar::s_SizeMarker_> s_SizeMarker_;
    static rt::Proxy<quentar::s_GetFirstMark_> s_GetFirstMark_;
    static rt::Proxy<quentar::s_GetNextMark_> s_GetNextMark_;
    static rt::Proxy<quentar::s_MarkRecordAbs_> s_MarkRecordAbs_;
    auto* cargo = reinterpret_cast<PaymentPrintCargo*>(s_GetRepCargo_());
    TableDescr* rows = Grid().DataSet();
    if (cargo == nullptr) return;
    const bool marked = rows != nullptr && s_SizeMarker_(kPaymentMarks, 2) != 0;
    // Bits 1 and 8 are dropped, 16 is added only for event 1949, and 4 follows the marks. With
    // flags 13 and event 1949, the result is 20 with marks and 16 without.
    cargo->flags &= static_cast<uint16_t>(~kCargoCleared);
    if (event == kPrintMarked) cargo->flags |= kCargoMarkedPrint;
    if (marked) {
        cargo->flags |= kCargoMarked;
    } else {
        cargo->flags &= static_cast<uint16_t>(~kCargoMarked);
    }
    cargo->rows = rows;
    cargo->record = PaymentField("BnkDoc_Rcd");
    if (marked) {
        rt::ScopeState keep(rows);
        // All ids are gathered before any is marked, because adding record marks to the set during
        // the walk could feed them back as bookmarks. Bookmarks whose row can no longer be loaded
        // are skipped.
        std::vector<int32_t> payments;
        int64_t bookmark = 0;
        for (int more = s_GetFirstMark_(kPaymentMarks, &bookmark); more != 0;
             more = s_GetNextMark_(kPaymentMarks, &bookmark))
            if (rt::XGotoBookmark(rows, bookmark) != 0 && rt::XLoadCurrent(rows) != 0)
                payments.push_back(ob::g_bnkDoc.rcd);
        for (int32_t payment : payments) s_MarkRecordAbs_(kPaymentMarks, payment, payment, 1);
    }
    // Taken after the scope above has put the cursor back, so it is the user's row that is
    // remembered and not the last marked one.
    RememberBnkDoc();
}

void MenuStates() {
    static rt::Proxy<kavune::s_Mnu_ItemFlag_> s_Mnu_ItemFlag_;
    // Without a data set there is no current row to ask about, and the menus keep their states.
    if (Grid().DataSet() == nullptr) return;
    // Item 358 needs both the focus in this grid and a current order; a row alone is not enough.
    // ObligationEditOffered gets the same condition for the open command.
    const bool current = rt::XFocusCtl() == kGrid && Grid().CurrentKey() != 0;
    const ob::MenuItemState states[] = {
        {203, 338, false},
        {203, 322, false},
        {203, 281, false},
        {203, 275, false},
        {203, kOpen, ObligationEditOffered(current)},
        {1931, 358, current},
        {1931, 1100, false},
        {1931, 368, false},
    };
    ob::ApplyMenuItemStates(states);
    s_Mnu_ItemFlag_(203, 1101, kavune::kMenuChecked, 0);
}

}  // namespace

// Hands the combo's choice on to the task state and the register's journal field, and returns the
// value as stored there.
int32_t BnkDocBeforeRefresh() {
    g_taskState.journal = g_comboJournal;
    g_register.journal = g_taskState.journal;
    return g_register.journal;
}

int RememberBnkDoc() {
    g_remembered[1] = Grid().CurrentKey();
    return g_remembered[1] != 0 ? 1 : 0;
}

void RestoreBnkDoc() {
    TableDescr* rows = Grid().DataSet();
    // With no data set the remembered key is kept, so a later call can still use it.
    if (g_remembered[1] == 0 || rows == nullptr) return;
    // When the order is no longer in the list, the cursor goes to the first row instead. The key
    // is then cleared, so one print restores the position once.
    if (!Grid().Seek(g_remembered[1])) {
        rt::XTop(rows);
        rt::XNext(rows);
    }
    g_remembered[1] = 0;
}

int BnkDocPageProc(int event, intptr_t argument) {
    // The grid gets each event first, and what it takes never reaches the switch.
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
        case kOpen:
        // An event carrying the grid's own control id opens the current order just as the menu
        // command does.
        case static_cast<int>(kGrid):
            OpenPaymentOrder();
            return 1;
        case kPrintMarked:
        case kPrintMarkedOther:
            PrintMarked(event);
            return 0;
        case kAfterPrint:
        case kAfterPrintOther:
            RestoreBnkDoc();
            rt::XRefreshCtl(nullptr, kGrid);
            return 0;
        case kPrintFields:
            SetRegisterPrintFields(true);
            return 0;
        case kEventMenuStates:
            MenuStates();
            return 0;
        default:
            return 0;
    }
}

}  // namespace velta::ardelin
