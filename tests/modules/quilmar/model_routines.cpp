// TestQuilmarRoutines' procedures over the budget data model's period columns and stored rows, and
// the plan edit commit.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "budget_data.h"
#include "cell_edit.h"
#include "column_tables.h"
#include "plan_commit.h"
#include "velta/form_frame.h"
#include "velta/forms.h"
#include "windows_routines.h"

namespace velta::test_quilmar {

namespace {

namespace test_quilmar_windows = decl::test_quilmar_windows;
namespace bdj = budget;

// Kept apart from -1, which is a real source value: plan and balance columns carry it.
constexpr int32_t kNoEntry = -2;
constexpr uint32_t kGridControl = 0x6000001;

// The budget window's frame, which only names the grid's form here.
rt::FormFrame<> g_budgetFrame("FIN\\wSelvanC");

// Sets up a model in the order the column building relies on: periods, currency, current
// structure, then the columns. The model is returned even when building fails, so callers have to
// look at `built`. The current structure is set outside the model and outlives it.
std::unique_ptr<bdj::TBdjData> Build(const test_quilmar_windows::ColumnsRequest& request, int32_t& built) {
    auto model = std::make_unique<bdj::TBdjData>(0, 0);
    model->SetPeriodSetup(request.horizon, request.columnPeriod, request.start);
    model->SetCurrency(1);
    bdj::SetCurrentBudgetStructure(request.structure);
    built = model->BuildPeriodColumns(request.withGrid != 0 ? &g_budgetFrame : nullptr, kGridControl, request.showFact)
                ? 1
                : 0;
    // The second model dies at the end of this block, before the caller reads the module-wide
    // tables, so whatever its destruction does to them is visible there.
    if (request.secondModel != 0) {
        bdj::TBdjData second(0, 0);
        second.CopySetup(*model);
    }
    return model;
}

// The table's key has a second part that is not known here, so the entries are scanned for the
// first one with this id. Without a match `hide` keeps the caller's value.
int32_t SourceOf(uint32_t id, uint8_t& hide) {
    for (const auto& [key, info] : bdj::ModuleColumnTables().info)
        if (key.first == id) {
            hide = info.hideDeviation;
            return info.source;
        }
    return kNoEntry;
}

}  // namespace

int32_t BudgetColumns(const test_quilmar_windows::ColumnsRequest* request, test_quilmar_windows::ColumnsView* out) {
    *out = {};
    std::unique_ptr<bdj::TBdjData> model = Build(*request, out->built);
    out->colIdEnd = model->ColIdEnd();
    out->gridCreated = model->GridCreated() ? 1 : 0;
    for (size_t i = 0; i < std::size(request->probes); ++i) out->found[i] = model->FindPeriodByDate(request->probes[i]);
    out->tableEntries = static_cast<int32_t>(bdj::ModuleColumnTables().info.size());
    // ColIdEnd is one past the last id, so nothing is listed while it still equals the first id.
    // Columns after the 96th are dropped without a sign.
    for (uint32_t id = bdj::TBdjData::kFirstColumnId; id < model->ColIdEnd() && out->count < 96; ++id) {
        test_quilmar_windows::ColumnView& view = out->columns[out->count++];
        view.id = id;
        view.kind = model->First().GetColumnKind(id);
        const bdj::TPeriod period = model->GetPeriodRange(id);
        view.from = period.start.GetDateNum();
        view.to = period.end.GetDateNum();
        view.source = SourceOf(id, view.hideDeviation);
        // Stays -1 for a column that is not in the grid, since GridField then gives null and the
        // block below is skipped.
        view.decimals = -1;
        view.shownDecimals = -1;
        if (const decl::kavune::DsrFieldRecord* field = model->GridField(id)) {
            view.gridFlags = field->flags;
            view.decimals = field->field->decimals;
            view.shownDecimals = field->field->shownDecimals;
            // The view was zeroed at the start, so copying one byte less than the size keeps a
            // long caption terminated.
            std::strncpy(view.caption, field->caption, sizeof view.caption - 1);
        }
    }
    return 1;
}

// The request is written to as well: each probe in use gets its cell's sum back. `built` is not
// reported here, the view's answer being that of ReadRows.
int32_t BudgetRows(test_quilmar_windows::RowsRequest* request, test_quilmar_windows::RowsView* out) {
    *out = {};
    int32_t built = 0;
    std::unique_ptr<bdj::TBdjData> model = Build(request->columns, built);
    bdj::RowSums sums;
    bdj::CellTexts texts;
    std::unordered_set<uint32_t> adjusted;
    // Passing a sums map makes the rows add up there instead of in the model's cells, so the
    // probes then read 0.
    out->answer =
        model->ReadRows(request->budget, request->withSums != 0 ? &sums : nullptr, &texts, &adjusted, request->noPlan)
            ? 1
            : 0;
    // The counts stop at the size of the arrays, so a full array does not tell whether more
    // entries followed.
    for (const auto& [key, value] : sums)
        if (out->sumCount < 16) out->sums[out->sumCount++] = {key.line, key.date, key.kind, value};
    for (const auto& [key, text] : texts)
        if (out->textCount < 8) {
            // The key uses the count before the next line raises it, which keeps key and text at
            // the same index.
            out->textKeys[out->textCount] = key;
            std::strncpy(out->texts[out->textCount++], text.c_str(), 63);
        }
    // The set has no defined order, so several adjusted keys may come out in any sequence.
    for (const uint32_t key : adjusted)
        if (out->adjustedCount < 8) out->adjusted[out->adjustedCount++] = key;
    // Column 0 marks an unused probe, whose value is left as it was.
    for (test_quilmar_windows::RowsRequest::Probe& probe : request->probes)
        if (probe.column != 0) probe.value = model->GetSum1(probe.column, probe.row);
    out->hasLine77 = model->HasKey(77) ? 1 : 0;
    return 1;
}

// Puts the cells in first, then the notes and marks, and recalculates the line once over the lot.
// The answer is `built`, so 0 means the columns could not be laid out.
int32_t RecalcLine(const test_quilmar_windows::RecalcRequest* request, test_quilmar_windows::RecalcView* out) {
    *out = {};
    int32_t built = 0;
    std::unique_ptr<bdj::TBdjData> model = Build(request->columns, built);
    for (const test_quilmar_windows::RecalcRequest::Put& put : request->puts)
        if (put.column != 0) model->AddSum(put.column, request->line, put.value, bdj::kCellSet);
    bdj::CellTexts notes;
    std::unordered_set<uint32_t> marked;
    const auto line = static_cast<int32_t>(request->line);
    // Notes and marks are found by the combined key of column and line, not by the column alone.
    if (request->notedColumn != 0) notes[bdj::CellKey(request->notedColumn, line)] = "note";
    if (request->markedColumn != 0) marked.insert(bdj::CellKey(request->markedColumn, line));
    model->RecalcLine(request->line, {notes, marked, nullptr});
    // Takes the field's raw stored number, so the values are at the field's scale and not the
    // cell's. A probe without a field stays 0.
    for (size_t i = 0; i < std::size(request->probes); ++i)
        if (bdj::LocFDSum* field = model->ColumnField(request->probes[i]))
            std::memcpy(&out->values[i], field->Storage(), sizeof out->values[i]);
    return built;
}

namespace {

rt::FormFrame<> g_gridFrame("TST\\wBdjGrid");
constexpr uint32_t kBudgetGrid = 0x9000001;
// The form callback receives just an event and a number, so the request reaches it through this
// pointer. It is borrowed from the caller of BindColumns and must be set before the form runs.
const test_quilmar_windows::ColumnsRequest* g_bindRequest = nullptr;

// Does its work on the opening event, when the form is running and its grid can take fields.
// Binding is skipped when the columns were not built.
int BindOnOpening(int event, intptr_t) {
    if (event != kEventOpened) return 0;
    bdj::TBdjData model(0, 0);
    model.SetPeriodSetup(g_bindRequest->horizon, g_bindRequest->columnPeriod, g_bindRequest->start);
    model.SetCurrency(1);
    bdj::SetCurrentBudgetStructure(g_bindRequest->structure);
    if (model.BuildPeriodColumns(&g_gridFrame, kBudgetGrid, g_bindRequest->showFact))
        model.BindColumnFields(&g_gridFrame, kBudgetGrid);
    return 0;
}

}  // namespace

int32_t BindColumns(const test_quilmar_windows::ColumnsRequest* request) {
    g_bindRequest = request;
    const CFormCallback callback(BindOnOpening);
    return rt::XRunForm(&g_gridFrame, &callback, &rt::g_meroModule);
}

// Queues the edits in order and saves them in one go. The registry is shared, so edits still
// pending from an earlier call are counted too.
int32_t PlanCommit(const test_quilmar_windows::PlanEditStep* edits, int32_t n, int32_t* pending) {
    bdj::PlanEditRegistry& registry = bdj::ThePlanEditRegistry();
    for (int32_t i = 0; i < n; ++i) {
        const test_quilmar_windows::PlanEditStep& step = edits[i];
        registry.Queue(step.commitKind, step.budget,
                       {bdj::TDateRec::FromNum(step.begin), bdj::TDateRec::FromNum(step.end), step.line,
                        step.note != nullptr ? step.note : "", step.sum});
    }
    // Saving must come before the count, so that `pending` holds what is left over afterwards.
    const int32_t saved = registry.SaveBdjParamEdits() ? 1 : 0;
    *pending = static_cast<int32_t>(registry.Pending());
    return saved;
}

}  // namespace velta::test_quilmar
