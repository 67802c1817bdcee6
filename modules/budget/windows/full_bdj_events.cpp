// The full-budget window's event handler, and its opening and closing: the information with sums, the
// budget's record lock, the budget context and the display filter kept per budget and user.
#include <string>
#include <utility>

#include "Quilmar_statements.h"
#include "budget_tables.h"
#include "column_tables.h"
#include "filter_view.h"
#include "full_bdj.h"
#include "named_query.h"
#include "opening_aids.h"
#include "report_engine.h"
#include "total_line.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/records.h"
#include "velta/abi/utf8.h"
#include "velta/menus.h"
#include "velta/proc.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/site.h"
#include "velta/source_file.h"
#include "velta/system_access.h"
#include "velta/tables.h"
#include "velta/window_helpers.h"
#include "window_variables.h"

namespace velta::budget {

namespace {

using obligations::NamedQuery;
using obligations::Statement;

constexpr Statement kFilterRead = sql::Named("BdjNstGet");
constexpr Statement kFilterUpdate = sql::Named("BdjNstUpd");
constexpr Statement kFilterInsert = sql::Named("BdjNstIns");
constexpr Statement kBudgetFilterUpdate = sql::Named("BdjFltUpd");
constexpr Statement kProposedNumber = sql::Named("GetNmr");
// Counted in characters; TextBytes turns it into the buffer size.
constexpr uint16_t kNumberLength = 50;

// Menu commands arrive as events under their own numbers. SetMenuStates uses the same ones, for
// instance 318 for the sum edit, so a number changed here must be changed there as well.
enum WindowEvent : int {
    kEventSave = 316,
    kEventEditCell = 318,
    kEventFilterToggle = 393,
    kEventFilterToggleAlt = 0x8000000,
    kEventUndo = 1910,
    kEventRebuild = 351,
    kEventOrderByCode = 1515,
    kEventOrderByName = 1516,
    kEventPrintList = 1947,
    kEventPrintExport = 1949,
    kEventPrintForm = 1951,
    kEventPrintReport = 1962,
    kEventActualise = 288,
    kEventConvertAccess = 12,
    kEventModelSum = 5,
    kEventEngineSum = 7,
    kEventCheckerTry = 17,
    kEventTreeLevels = 8,
    kEventReportSums = 20,
    kEventFactData = 275,
    kEventEditPlacements = 1401,
    kEventRestorePlacements = 1402,
    kEventCellPostings = 10,
    kEventAnalyticFilter = 389,
    kEventEditHeader = 1201,
    kEventRemoveAnalyticFilter = 391,
    kEventFilterViews = 6,
    kEventCellHistory = 369,
};
constexpr int kBudgetMenu = 71;
constexpr int kHiddenCommands[] = {338, 322, 286, 319};
constexpr int kFilterMenu = 1934;
constexpr uint32_t kGrid = 0x9000001;
// Number of slices BuildSums asks the threaded prescan to split the rows into.
constexpr int32_t kSlices = 2;
rt::Proxy<decl::kavune::s_Otl_Show_> s_Otl_Show_;
constexpr char kRestLabel[] = "\nCFullBdj::BOS:Время построения информации о бюджете с суммами,старое=";

}  // namespace

// Hands each event to one method. Those that can alter what the report shows are followed by
// ReportStale, whether or not the user went through with the change. Handled events do not reach
// the base frame.
int CFullBdj::OnEvent(int event, intptr_t argument) {
    switch (event) {
        case kEventBind:
            return BindHeader();
        case kEventOpened:
            OpenSums();
            return 0;
        case kEventClosing:
            CloseSums();
            return 0;
        case kEventEditCell:
            // Under an analytic filter sums can be neither edited nor undone. SetMenuStates
            // disables both commands, and the test here holds even if the event comes from
            // elsewhere.
            if (analyticFilter_) return 0;
            EditCell(rt::g_meroWindow != nullptr ? rt::g_meroWindow->FocusControl() : 0);
            ReportStale();
            return 0;
        case kEventUndo:
            if (analyticFilter_) return 0;
            UndoLastEdit();
            ReportStale();
            return 0;
        case kEventMenuStates:
            SetMenuStates();
            return 0;
        case kEventPrintList:
        case kEventPrintExport:
        case kEventPrintForm:
        case kEventPrintReport:
            // PreparePrint tells the four apart by the event number.
            return PreparePrint(event);
        case kEventActualise:
            Actualise();
            return 0;
        case kEventConvertAccess:
            ConvertViewAccess();
            return 0;
        case kEventModelSum:
            ShowModelSum();
            return 0;
        case kEventEngineSum:
            ShowEngineSum();
            return 0;
        case kEventCheckerTry:
            RunPostingsCheck();
            return 0;
        case kEventTreeLevels:
            ComputeTreeLevels();
            return 0;
        case kEventReportSums:
            FillReportSums();
            return 0;
        case kEventEditPlacements:
            EditPlacements();
            ReportStale();
            return 0;
        case kEventRestorePlacements:
            RestorePlacements();
            ReportStale();
            return 0;
        case kEventEditHeader:
            EditHeader();
            return 0;
        case kEventAnalyticFilter:
            ApplyAnalyticFilter();
            ReportStale();
            return 0;
        case kEventRemoveAnalyticFilter:
            RemoveAnalyticFilter();
            ReportStale();
            return 0;
        case kEventFilterViews:
            // The dialog works on the builder directly, so a confirmed choice needs only a redraw.
            if (CBdjFltVd(&builder_).Run(1)) ShowOutline();
            return 0;
        case kEventFactData:
            LoadFacts();
            ReportStale();
            return 0;
        case kEventCellPostings:
            ShowCellPostings(rt::g_meroWindow != nullptr ? rt::g_meroWindow->FocusControl() : 0);
            return 0;
        case kEventCellHistory:
            ShowCellHistory(rt::g_meroWindow != nullptr ? rt::g_meroWindow->FocusControl() : 0);
            return 0;
        case kEventSave:
            // Unlike most cases, the result matters here: 1 means the save was stopped. The close
            // request below passes on the same answer.
            return Save();
        case kEventCloseRequest:
            return CloseQuery();
        case kEventFilterToggle:
        case kEventFilterToggleAlt:
            ToggleDisplayFilter();
            ReportStale();
            return 0;
        case kEventRebuild:
            RebuildView();
            ReportStale();
            return 0;
        case kEventOrderByCode:
        case kEventOrderByName:
            // One method serves both orders; true means by name.
            Reorder(event == kEventOrderByName);
            ReportStale();
            return 0;
        case kEventRowStyle:
            ShowCurrentLine();
            return 0;
        case kEventCurrentRowChanged:
            ShowReportLine();
            return 0;
        case kEventComboChanged:
            s_Otl_Show_(outline_);
            return 0;
        default:
            return MeroBFrame::OnEvent(event, argument);
    }
}

// Connects the header fields and the two summary columns to the frame, then reads the header. A
// failed read returns 1.
int CFullBdj::BindHeader() {
    summary_.SetStr("Итого:");
    headerFields_.Bind(this);
    if (rt::g_meroWindow != nullptr) {
        rt::SetFrameColumnValue(this, kGrid, kSummaryColumn, summary_.GetFD());
        rt::SetFrameColumnValue(this, kGrid, kSecondSummaryColumn, summary1_.GetFD());
    }
    try {
        ReadHeader();
    } catch (...) {  // the fields keep what was written before
        return 1;
    }
    return 0;
}

// Opens in a fixed order: the engine's data and filter, the budget context, the record lock, the
// period, the sums and finally the outline. CloseSums undoes these steps, guided by the flags set
// along the way.
void CFullBdj::OpenSums() {
    BuildStopwatch load(kSumsBuildLabel);
    builder_.LoadBudget(&data_, budget_, 0);
    builder_.SetDirectRows(false);
    load.Report();
    // The filter state comes from the builder once the budget is loaded. The global copy has to
    // follow it, as it does in ToggleDisplayFilter.
    displayFilter_ = builder_.FilterOn();
    g_bdjChkFlt = displayFilter_ ? 1 : 0;

    BuildStopwatch rest(kRestLabel);
    for (const int command : kHiddenCommands) rt::XMnuItemVisible(kBudgetMenu, command, 0);
    // The outer context is remembered once per opening. Without the flag, a second opening event
    // would save this window's own budget as the previous one, and closing could no longer restore
    // the right context.
    if (!opened_) {
        previousBudget_ = CurrentBudget();
        previousStructure_ = CurrentBudgetStructure();
        previousModel_ = CurrentBudgetModel();
        opened_ = true;
    }
    SetCurrentBudget(budget_);
    SetCurrentBudgetStructure(structure_);
    // The context receives a pointer to a member of this window, so CloseSums must put the
    // previous model back before the window goes away.
    SetCurrentBudgetModel(&data_);
    // Another station edits the budget: this window only shows it. A copy leaves its source free.
    if (budget_ != 0 && !newBudget_ && !readOnly_ && !locked_) {
        locked_ = maltorn::s_LockRecordAbsPrm_(&g_bdjTable, budget_, VELTA_SOURCE_FILE, __LINE__) != 0;
        // Failing to get the lock is no error: the window continues read-only, and locked_ stays
        // false so that closing does not release a lock held elsewhere.
        if (!locked_) readOnly_ = true;
    }
    // A saved budget starts at the date in its header, an unsaved one at the window's current
    // period.
    startDate_ = budget_ != 0 ? header_.GetDatStart() : periodStart_.GetDateNum();
    if (budget_ != 0) SetPeriodByDate(startDate_);
    // The period combo edits the window's combo date through the grouping of its main period type.
    AttachPeriodCombo(&startDate_, &periodGroup_);
    BuildSums();
    CreateOutline();
    rest.Report();
    if (newBudget_) ProposeNumber();
}

// Fills in a number for a new budget. If the query fails or returns no row, the number field is
// left alone.
void CFullBdj::ProposeNumber() {
    // The query writes the number into this buffer through numberField, so it must outlive the
    // NamedQuery.
    char text[TextBytes(kNumberLength)] = {};
    MeroFD numberField = DataField("Bdj_Nmr", text, kTypeText, kNumberLength);
    NamedQuery proposed(kProposedNumber, {}, {&numberField});
    if (proposed.Run() && proposed.Next()) headerFields_.SetNumber(text);
}

// Takes the period setup, currency, type and status from the header, builds the columns and then
// reads the rows into them.
void CFullBdj::BuildSums() {
    try {
        data_.SetPeriodSetup(header_.LoadPeriodTypes(), header_.GetPerTypP(), periodStart_.GetDateNum());
        data_.SetCurrency(header_.GetCurrency());
        structureType_ = header_.GetStrType();
        status_ = header_.GetStat();
    } catch (const CSelvanCTemplExc&) {
        // Without a readable header no columns are built and dataLoaded_ is not set, so CloseSums
        // will not drop a grid that was never made.
        return;
    }
    data_.BuildPeriodColumns(this, kGrid, quickView_);
    dataLoaded_ = true;
    RowSums rows;
    // Besides the sums this fills the cell notes and the set of adjusted cells, and it runs for an
    // unsaved budget too.
    data_.ReadRows(budget_, &rows, &cellNotes_, &adjustedCells_, 0);
    // The prescan needs a stored budget and a path in the tree; a new or empty budget skips it.
    if (budget_ != 0 && !tree_.IsPathEmpty()) {
        PrescanThreaded(rows, kSlices);
        data_.FillLineFields(0);
    }
}

// Keeps the filter in two places, a row per budget and user and the budget's own row. Both are
// written in one transaction, so they are committed together or not at all.
void CFullBdj::StoreDisplayFilter() {
    int32_t budget = budget_;
    auto user = static_cast<int32_t>(rt::XSystemInfo().user);
    uint8_t filter = displayFilter_ ? 1 : 0;
    uint8_t stored = 0;
    MeroFD budgetField = DataField("Bdj_Rcd", &budget, kTypeInt32);
    MeroFD userField = DataField("BdjNst_Usr", &user, kTypeInt32);
    MeroFD filterField = DataField("BdjNst_FltCRC", &filter, kTypeByteNumber);
    // Receives the stored value, but only the existence of the row counts: it decides between
    // update and insert.
    MeroFD storedField = DataField("BdjNst_FltCRC", &stored, kTypeByteNumber);
    rt::TableTransaction transaction(&g_bdjNstTable);
    if (!transaction.IsOpen()) return;
    // Reading inside the transaction ties the choice between update and insert to the write that
    // follows.
    NamedQuery existing(kFilterRead, {&budgetField, &userField}, {&storedField});
    if (!existing.Run()) return;
    const bool found = existing.Next();
    NamedQuery write(found ? kFilterUpdate : kFilterInsert, {&budgetField, &userField, &filterField}, {});
    NamedQuery budgetRow(kBudgetFilterUpdate, {&budgetField, &filterField}, {});
    // The second statement runs only if the first succeeded, and leaving without Commit covers a
    // failure of either.
    if (write.Run(rt::StatementUse::kChangesRows) && budgetRow.Run(rt::StatementUse::kChangesRows))
        transaction.Commit();
}

// Each step tests the flag or number that shows its counterpart in OpenSums took place, and resets
// the flag. A partly failed opening can therefore be closed, and a second call repeats neither the
// unlock nor the context change.
void CFullBdj::CloseSums() {
    // A budget never saved has no row to keep a filter for.
    if (budget_ != 0) StoreDisplayFilter();
    DestroyOutline();
    if (dataLoaded_) {
        data_.DropColumnGrid();
        dataLoaded_ = false;
    }
    // True only if this window took the lock itself. A window that turned read-only because the
    // record was locked elsewhere releases nothing.
    if (locked_) {
        maltorn::s_UnlockRecordAbsPrm_(&g_bdjTable, budget_, VELTA_SOURCE_FILE, __LINE__);
        locked_ = false;
    }
    if (opened_) {
        // All three parts of the context go back together, so number, structure and model keep
        // describing the same budget.
        SetCurrentBudget(previousBudget_);
        SetCurrentBudgetStructure(previousStructure_);
        SetCurrentBudgetModel(previousModel_);
        opened_ = false;
    }
    builder_.ClearReportTables(0);
}

// The state lives in the window, in the global flag and in the builder, and all three must change
// together. PrepareReportTables notices the builder's new state and rebuilds at the next print.
// The tables receive it only when the window closes.
void CFullBdj::ToggleDisplayFilter() {
    displayFilter_ = !displayFilter_;
    g_bdjChkFlt = displayFilter_ ? 1 : 0;
    builder_.SetFilterOn(displayFilter_);
    rt::XMnuItemCheck(kFilterMenu, kEventFilterToggle, displayFilter_ ? 1 : 0);
    s_Otl_Show_(outline_);
    if (rt::g_meroWindow != nullptr) rt::g_meroWindow->RefreshForm(this);
}

}  // namespace velta::budget
