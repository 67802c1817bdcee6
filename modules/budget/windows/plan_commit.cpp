/*
 * Queues edited plan sums and opening balances in memory and writes them to the database in one
 * transaction. Queue sorts an edit into one of two deques by its commit kind; SaveBdjParamEdits
 * empties both and hands the edits to WriteCell, plans first. WriteCell serves both tables through
 * a CellStatements description: it puts the edit into the table's shared record, reads the cell's
 * stored rows and picks insert, update or delete. That record is global, so one cell must be
 * finished before the next begins.
 */
#include "plan_commit.h"

#include <span>
#include <utility>
#include <vector>

#include "Quilmar_statements.h"
#include "budget_tables.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "write_failure.h"

namespace velta::budget {

namespace {

using obligations::FieldOf;
using obligations::NamedQuery;
using obligations::Statement;

// The statements of one table: its own and adjustment rows of a cell, and the own row's writes; a
// cell's key is its line and period in BdjParam, its line alone in BdjPSld.
struct CellStatements {
    TableDescr* table;
    // WriteCell fills this shared record before running anything, because the statements'
    // parameters are the table's fields looked up by name, not values passed along.
    BdjParamRecord* record;
    std::span<const char* const> key;
    Statement rows;
    Statement insert;
    Statement update;
    Statement erase;
    Statement analytic;
};

constexpr const char* kAllParams[] = {"Bdj_Rcd", "BdjP_DateB", "BdjP_DateE", "BdjCh_Rcd", "BdjP_Sm", "BdjP_Add"};
constexpr const char* kPlanKey[] = {"Bdj_Rcd", "BdjCh_Rcd", "BdjP_DateB", "BdjP_DateE"};
// Without the dates in the key, a line's balance row is found whatever period it was stored with,
// and an update then gives it the dates of the edit.
constexpr const char* kBalanceKey[] = {"Bdj_Rcd", "BdjCh_Rcd"};

const CellStatements kPlanCells = {&g_bdjParamTable,
                                   &g_bdjParam,
                                   kPlanKey,
                                   sql::Named("DSRLst"),
                                   sql::Named("BdjParamIns"),
                                   sql::Named("BdjParamEdt"),
                                   sql::Named("BdjParamDel"),
                                   sql::Named("BdjParamAnl")};
const CellStatements kBalanceCells = {&g_bdjPSldTable,
                                      &g_bdjPSld,
                                      kBalanceKey,
                                      sql::Under("DSRLst", "DSRLstSld"),
                                      sql::Under("BdjParamIns", "BdjPSldIns"),
                                      sql::Under("BdjParamEdt", "BdjPSldEdt"),
                                      sql::Under("BdjParamDel", "BdjPSldDel"),
                                      sql::Under("BdjParamAnl", "BdjPSldAnl")};

MeroFD* Field(const CellStatements& cells, const char* name) { return FieldOf(*cells.table, name); }

bool Run(const CellStatements& cells, const Statement& statement, std::span<const char* const> params) {
    NamedQuery query(statement, {}, {});
    for (const char* name : params) query.Params().Add(Field(cells, name));
    return query.Run(rt::StatementUse::kChangesRows);
}

bool WriteCell(const CellStatements& cells, int32_t budget, const PlanEdit& edit) {
    BdjParamRecord& record = *cells.record;
    record.bdjRcd = budget;
    record.dateB = edit.begin.GetDateNum();
    record.dateE = edit.end.GetDateNum();
    record.chRcd = edit.line;
    record.kRcd = 0;
    rt::XStrCopy(record.add, edit.note.c_str(), 255);

    int32_t adjustment = 0;
    int64_t sum = 0;
    MeroFD adjustmentField = DataField("BdjK_Rcd", &adjustment, kTypeInt32);
    // The copy keeps the field's description but points at a local, so reading the stored sums
    // leaves the record's own sum alone.
    MeroFD sumField = *Field(cells, "BdjP_Sm");
    sumField.storage = &sum;
    NamedQuery rows(cells.rows, {}, {&adjustmentField, &sumField});
    for (const char* name : cells.key) rows.Params().Add(Field(cells, name));
    if (!rows.Run()) return false;
    bool ownRow = false;
    int64_t adjusted = 0;
    while (rows.Next()) {
        if (adjustment == 0)
            ownRow = true;
        else
            adjusted += sum;
    }

    // Typed 100 with adjustments of 30 and -10 gives an own row of 80. Typed 0 with adjustments of
    // 20 gives -20, so a cleared cell can still need an own row.
    record.sm = edit.sum - adjusted;
    // A zero own row is not kept: an existing one is deleted, and without one there is nothing to
    // write. The analytic item is skipped in this case too.
    if (record.sm == 0) return !ownRow || Run(cells, cells.erase, cells.key);
    if (!Run(cells, ownRow ? cells.update : cells.insert, kAllParams)) return false;
    if (edit.analytic == 0) return true;
    record.anl = edit.analytic;
    std::vector<const char*> params(cells.key.begin(), cells.key.end());
    params.push_back("BdjP_Anl");
    return Run(cells, cells.analytic, params);
}

}  // namespace

bool WritePlanCell(int32_t budget, const PlanEdit& edit) { return WriteCell(kPlanCells, budget, edit); }
bool WriteBalanceCell(int32_t budget, const PlanEdit& edit) { return WriteCell(kBalanceCells, budget, edit); }

// One budget number serves both queues, and the last accepted edit sets it. Edits of different
// budgets must therefore not wait together; an edit of another kind returns before it can change
// the number.
void PlanEditRegistry::Queue(int32_t commitKind, int32_t budget, PlanEdit edit) {
    if (commitKind == kCommitPlan)
        plans_.push_back(std::move(edit));
    else if (commitKind == kCommitBalance)
        balances_.push_back(std::move(edit));
    else
        return;
    budget_ = budget;
}

bool PlanEditRegistry::SaveBdjParamEdits() {
    // The queues are taken before anything can fail, so a failed save does not leave edits behind
    // to be written by the next one.
    const std::deque<PlanEdit> plans = std::exchange(plans_, {});
    const std::deque<PlanEdit> balances = std::exchange(balances_, {});
    if (plans.empty() && balances.empty()) return true;
    rt::TableTransaction transaction(&g_bdjParamTable);
    if (!transaction.IsOpen()) return obligations::Saved(false);
    // Returning from either loop leaves the transaction uncommitted, which undoes the cells
    // already written. Saved is not called here because the failing statement has already
    // reported.
    for (const PlanEdit& edit : plans)
        if (!WritePlanCell(budget_, edit)) return false;
    for (const PlanEdit& edit : balances)
        if (!WriteBalanceCell(budget_, edit)) return false;
    return obligations::Saved(transaction.Commit() == 1);
}

PlanEditRegistry& ThePlanEditRegistry() {
    static PlanEditRegistry registry;
    return registry;
}

}  // namespace velta::budget
