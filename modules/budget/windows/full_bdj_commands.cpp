// The full-budget window's command states, its preparation of prints and of the export, and its
// commands on the engine and the levels: actualisation, conversion of view access, diagnostics.
#include <cstring>
#include <vector>

#include "budget_access.h"
#include "budget_export.h"
#include "budget_tables.h"
#include "full_bdj.h"
#include "level_actualise.h"
#include "obligation_tables.h"
#include "postings_checker.h"
#include "report_cargo.h"
#include "report_sums.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/quentar.h"
#include "velta/boxes.h"
#include "velta/menus.h"
#include "velta/proc.h"
#include "velta/tables.h"
#include "window_variables.h"

namespace velta::budget {

namespace {

constexpr int kBudgetMenu = 71;
constexpr int kSaveMenu = 77;
constexpr int kPlacementMenu = 190;
constexpr int kFilterMenu = 1934;
enum Command : int {
    kPostings = 10,
    kFactData = 275,
    kActualise = 288,
    kSave = 316,
    kEditSum = 318,
    kDisplayFilter = 393,
    kEditHeader = 1201,
    kEditPlacements = 1401,
    kUndo = 1910,
    kPrintExport = 1949,
    kPrintReport = 1962,
};
// ExportForReport compares the cargo's request with this value to choose between running the
// budget scan itself and only listing the budget for the report.
constexpr uint8_t kExportRequest = 5;
constexpr int kCashFlowArticles = 10;

// What the report tables were last built for, for every window of the module: the filter view and
// the display filter (0xFF: not built yet).
int32_t g_reportView = 0;
// FilterOn gives 0 or 1, so 0xFF can never match a real filter state. PrepareReportTables tests
// for it separately, so a first build is not taken for a filter change.
uint8_t g_reportFilter = 0xFF;

rt::Proxy<decl::kavune::s_FRCargo_SetFields_> s_FRCargo_SetFields_;
rt::Proxy<decl::kavune::s_Otl_Show_> s_Otl_Show_;
rt::Proxy<decl::quentar::s_GetRepCargo_> s_GetRepCargo_;

void Enable(int menu, int command, bool on) { rt::XMnuItemEnable(menu, command, on ? 1 : 0); }

}  // namespace

// Recomputes the states from the window's flags, the outline path and the focused column each time
// the menu asks. The handlers repeat the decisive tests, so this only shapes what the user is
// offered.
void CFullBdj::SetMenuStates() {
    rt::XMnuItemCheck(kFilterMenu, kDisplayFilter, displayFilter_ ? 1 : 0);
    const bool restructured = viewRestructured_;
    rt::XMnuItemVisible(kBudgetMenu, kActualise, CanActualise() ? 1 : 0);
    // Neither case allows sums to be edited, so path and column are not looked at. They differ in
    // two commands: a window that is merely read-only still offers the header and the placements,
    // a restructured view offers neither.
    if (readOnly_ || restructured) {
        for (const int command : {kEditSum, kFactData}) Enable(kBudgetMenu, command, false);
        Enable(kSaveMenu, kSave, false);
        Enable(kBudgetMenu, kUndo, !analyticFilter_);
        Enable(kSaveMenu, kEditHeader, !restructured);
        Enable(kPlacementMenu, kEditPlacements, !restructured);
        return;
    }
    const FT::CFullTree::PathKeys keys = tree_.ForEachPath_CollectKeys();
    const bool empty = tree_.IsPathEmpty();
    // A leaf is a path as long as the tree is deep: with three levels, three keys. The test for
    // zero keeps a tree without levels from passing as a leaf, since 0 would equal 0.
    const bool leaf = keys.count != 0 && keys.count == tree_.LevelCount();
    const uint32_t column = rt::g_meroWindow != nullptr ? rt::g_meroWindow->FocusControl() : 0;
    const bool plan = data_.IsPlanColumn(column);
    const bool balance = data_.IsBalanceColumn(column);
    // These are the conditions of CanEditSums, with the read-only case already handled above, plus
    // a leaf line and a plan or balance column. Postings below need a fact column instead.
    Enable(kBudgetMenu, kEditSum,
           status_ == 0 && structureType_ == 0 && leaf && (plan || balance) && !empty && !analyticFilter_);
    Enable(kBudgetMenu, kUndo, !analyticFilter_);
    Enable(kBudgetMenu, kPostings, leaf && data_.IsFactColumn(column));
    Enable(kSaveMenu, kEditHeader, true);
    Enable(kPlacementMenu, kEditPlacements, true);
    Enable(kBudgetMenu, kFactData, !empty);
    Enable(kSaveMenu, kSave, !empty);
}

// Decides both whether the menu item is visible and whether Actualise runs, so a call that does
// not come through the menu meets the same condition.
bool CFullBdj::CanActualise() const { return !readOnly_ && !viewRestructured_ && status_ == 0 && structureType_ == 0; }

// Serves four print events, of which two need preparation. The others go straight to handing the
// budget and structure numbers to the report.
int CFullBdj::PreparePrint(int event) {
    if (event == kPrintExport) {
        // A read-only window has nothing of its own to save.
        if (!readOnly_ && !undo_->UndoSide().empty()) {
            // A refusal leaves at once: nothing is exported and g_bdj keeps its earlier numbers.
            if (maltorn::s_QueryBox_(MessageCode{1966592, 5}) != kEventOk) return 0;
            Save();
        }
        ExportForReport();
    } else if (event == kPrintReport) {
        PrepareReportTables();
    }
    g_bdj.rcd = budget_;
    g_bdj.strRcd = structure_;
    // The list is passed without a count, so the closing nullptr marks its end.
    MeroFD* const fields[] = {obligations::FieldOf(g_bdjTable, "Bdj_Rcd"),
                              obligations::FieldOf(g_bdjTable, "BdjStr_Rcd"), nullptr};
    s_FRCargo_SetFields_(fields);
    return 0;
}

// For an export request the scan runs here over this window's own tree and sums. For other
// requests only the budget and structure pair is queued, and nothing at all happens when the cargo
// has no list.
void CFullBdj::ExportForReport() {
    uint8_t* cargo = s_GetRepCargo_();
    if (cargo == nullptr) return;
    // The cargo arrives as raw bytes and is read through the struct, so the layout of
    // BudgetReportCargo must stay in step with whoever fills it.
    auto* report = reinterpret_cast<BudgetReportCargo*>(cargo);
    if (report->request == kExportRequest) {
        BudgetScanRun run(budget_, periodStart_, periodEnd_, tree_, data_);
        // A failed run stores 0, which also replaces the key left by an earlier export.
        g_bdjXmlRcd = run.Run() ? static_cast<int32_t>(run.ExportKey()) : 0;
        return;
    }
    BudgetPairList* pairs = report->pairs;
    if (pairs != nullptr) pairs->push_back({budget_, structure_});
}

// Builds the report tables only when needed. The last view and filter are shared by all windows,
// while SumsWritten belongs to this window's builder, so both have to agree before the work is
// skipped.
void CFullBdj::PrepareReportTables() {
    const int32_t view = builder_.CurrentFilterView();
    const uint8_t filter = builder_.FilterOn() ? 1 : 0;
    // A view or display filter other than the one the tables were built for rebuilds them; so does a
    // switch from no view to one.
    const bool changed = g_reportView != view || (g_reportFilter != 0xFF && g_reportFilter != filter);
    // Say one window built for view 7 with the filter on. A second window with the same settings
    // finds changed false, but its own builder has written no sums, so it still builds. Switching
    // the filter off later makes changed true and forces a rebuild although sums exist.
    if (builder_.SumsWritten() && !changed) return;
    g_reportView = view;
    g_reportFilter = filter;
    builder_.Build();
    builder_.AccumulateSums();
    builder_.FillReportSums(changed);
}

void CFullBdj::Actualise() {
    if (!CanActualise()) return;
    if (rt::XQueryBoxStr("Внимание", "Выполнить актуализацию после изменения структуры аналитического справочника?", 0,
                         0) != kEventOk)
        return;
    // Only the first level with this number is actualised. Its position in levels_, not its
    // number, is what ActualiseLevel receives.
    for (size_t level = 0; level < levels_.size(); ++level)
        if (levels_[level].second.number == kCashFlowArticles) {
            ActualiseLevel(static_cast<uint8_t>(level), *this, tree_);
            s_Otl_Show_(outline_);
            break;
        }
    rt::XMessBoxStr("Актуализация", "Операция завершена успешно.", 0, 0);
}

void CFullBdj::ConvertViewAccess() {
    // Conversion runs only from a filled access table into an empty view table, so view rights
    // that already exist are never converted over.
    if (rt::YSize(&g_bdjAccTable) != 0 && rt::YSize(&g_bdjAccVdTable) == 0) ConvertBdjAccess();
}

// Diagnostic view of the focused cell as the window's model holds it, looked up by column id and
// line key. A cell without an entry shows no box.
void CFullBdj::ShowModelSum() {
    const FT::CFullTree::PathKeys keys = tree_.ForEachPath_CollectKeys();
    const uint32_t column = rt::g_meroWindow != nullptr ? rt::g_meroWindow->FocusControl() : 0;
    const auto& values = data_.First().Values();
    const auto found = values.find({column, keys.key});
    if (found == values.end()) return;
    // The host's format shows the low 32 bits.
    rt::XMessBoxStr("Сумма по колонке", "pCRCSm[pIDCol][pChecker]=%d", 0, 0, static_cast<int>(found->second));
}

// Counterpart of ShowModelSum for the report engine. The engine does not know column ids, so the
// column is translated into its kind and the date number of its period start before the lookup.
void CFullBdj::ShowEngineSum() {
    const FT::CFullTree::PathKeys keys = tree_.ForEachPath_CollectKeys();
    const uint32_t column = rt::g_meroWindow != nullptr ? rt::g_meroWindow->FocusControl() : 0;
    const uint16_t period = data_.GetPeriodRange(column).start.GetDateNum();
    const auto columnKind = static_cast<uint8_t>(data_.GetColumnKind(column));
    const auto& sums = builder_.Sums();
    const auto found = sums.find(ReportCellKey(keys.key, columnKind, period, 0));
    if (found == sums.end()) return;
    rt::XMessBoxStr("Сумма по колонке", "Сумма по колонке =%d", 0, 0, static_cast<int>(found->second));
}

void CFullBdj::RunPostingsCheck() {
    // A posting of 100.00 on fixed accounts, items and day, for trying the checker out.
    CBdjPrwChecker checker;
    // The amount is in stored form with six decimals, hence 100000000 for 100.00.
    checker.Init(945, 948, 431, 429, TDateRec::FromDMY(26, 6, 2009).GetDateNum(), 100000000);
    checker.Run(1);
    checker.Check(0);
}

void CFullBdj::ComputeTreeLevels() { builder_.ComputeTreeLevels(); }
// Passes false, as PrepareReportTables does when neither the view nor the filter has changed.
void CFullBdj::FillReportSums() { builder_.FillReportSums(false); }

}  // namespace velta::budget
