// The full-budget window's cell edits: a plan cell is checked against the visas set on the budget and
// against its controlling budget, and written at once; a balance cell waits on the undo stack for the
// save. The save stops where the controlled lines are not fully distributed.
#include <memory>
#include <optional>
#include <string>

#include "Quilmar_statements.h"
#include "amount_scale.h"
#include "budget_tables.h"
#include "controlled_linker.h"
#include "full_bdj.h"
#include "plan_checks.h"
#include "plan_commit.h"
#include "sum_editor.h"
#include "tree_keys.h"
#include "velta/boxes.h"
#include "velta/forms.h"
#include "velta/query.h"
#include "velta/site.h"
#include "velta/system_access.h"
#include "velta/tables.h"

namespace velta::budget {

namespace {

constexpr char kNotDistributedTitle[] = "Внимание!";
// The column totals sit in the second set of sums under this row key.
constexpr uint8_t kTotalRow = 0;
// Lines of this kind count against the lines above them, so ApplySum turns the sign of their
// changes.
constexpr int32_t kNegativeKind = 2;
constexpr int kLongDateForm = 1;
constexpr char kBlanks[] = " \t\r\n";

}  // namespace

bool CFullBdj::CanEditSums() const { return !readOnly_ && status_ == 0 && structureType_ == 0; }

// Only a path that reaches the last level can be edited. A shorter path, or none, gives nullopt
// and the callers stop quietly. The result also carries the cell key under which notes and undo
// entries are kept.
std::optional<CFullBdj::EditTarget> CFullBdj::TargetOf(uint32_t column) const {
    const FT::CFullTree::PathKeys keys = tree_.ForEachPath_CollectKeys();
    if (keys.count == 0 || keys.count != tree_.LevelCount()) return std::nullopt;
    return EditTarget{keys.levelKeys, keys.key, keys.lastKind, CellKey(column, static_cast<int32_t>(keys.key))};
}

bool CFullBdj::VisaForbids() { return BudgetVisaForbids(budget_, structure_); }

// Opens with the cell's present sum and note. On cancel both output arguments stay untouched, so
// callers must not use them after false.
bool CFullBdj::RunSumEditor(uint32_t column, const EditTarget& target, int64_t& sum, std::string& note) {
    CSelvanCEdtSm editor(AccountingDecimals(), kSumEditorForm);
    editor.SetSum(data_.GetSum1(column, target.line));
    editor.SetNote(CellNote(target.cell));
    if (editor.Run() != kEventOk) return false;
    sum = editor.Sum();
    note = editor.Note();
    return true;
}

// Changes the sums in memory only: the leaf, every line above it and the column total. For an
// ordinary line going from 100 to 130, each ancestor and the total gain 30; for a line of the
// negative kind they lose 30, while the leaf itself shows 130 in both cases.
void CFullBdj::ApplySum(uint32_t column, const EditTarget& target, int64_t oldSum, int64_t newSum) {
    const bool negative = target.kind == kNegativeKind;
    const int64_t difference = negative ? oldSum - newSum : newSum - oldSum;
    if (target.keys.size() > 1 && difference != 0)
        for (size_t above = target.keys.size() - 1; above-- > 0;) {
            const uint32_t key = target.keys[above];
            // AddSum receives the complete new sum together with kCellSet, not the difference.
            data_.AddSum(column, key, data_.GetSum1(column, key) + difference, kCellSet);
        }
    data_.AddSum(column, target.line, newSum, kCellSet);
    data_.AddLeafKeyLocked(target.line);
    const int64_t total = data_.GetSum2(column, kTotalRow) + (negative ? oldSum - newSum : newSum - oldSum);
    data_.AddSumLocked(column, total, kCellSet, kTotalRow);
    ShowTotals();
}

// A budget with number 0 has no stored structure to look up, so the linker is told the level
// numbers of the window instead.
ControlledBudgetLinker CFullBdj::MakeLinker() const {
    ControlledBudgetLinker linker(controlBudget_, budget_);
    if (budget_ == 0) {
        std::vector<uint16_t> receivers;
        for (const auto& level : levels_) receivers.push_back(level.second.number);
        linker.SetEditedReceivers(receivers);
    }
    return linker;
}

// Adds up the line's plan columns whose periods lie inside the control period of the given column.
// If that period is a quarter and February is edited, the result is January plus March, or all
// three months with withColumn set.
int64_t CFullBdj::PlannedBeside(ControlledBudgetLinker& linker, uint32_t column, uint32_t line, bool withColumn) {
    const TPeriod control =
        linker.GetControlPeriod(data_.GetPeriodRange(column).start, data_.GetPeriodRange(column).end);
    int64_t sum = 0;
    for (uint32_t other = TBdjData::kFirstColumnId; other < data_.ColIdEnd(); ++other) {
        if ((other == column && !withColumn) || !data_.IsPlanColumn(other)) continue;
        if (PeriodWithin(data_.GetPeriodRange(other), control)) sum += data_.GetSum1(other, line);
    }
    return sum;
}

// The edited column is left out of the neighbouring sum because its old and new values are passed
// on their own. The callbacks refer to the local linker and target, so they are valid only during
// this call.
bool CFullBdj::ControlAllows(uint32_t column, const EditTarget& target, int64_t oldSum, int64_t newSum) {
    ControlledBudgetLinker linker = MakeLinker();
    const auto node = [this](std::deque<TFullBdjRec>& path) { tree_.ForEachPath_CopyKeys(path); };
    const auto beside = [&](const TPeriod&) { return PlannedBeside(linker, column, target.line, false); };
    // The stored sums carry 6 decimals; the cells the accounting currency's.
    return ControlCovers(linker, budget_, node, data_.GetPeriodRange(column), beside, AmountScale(), oldSum, newSum);
}

// Plan cells take their own route, since they are written at once. Columns that are neither plan
// nor balance are ignored.
void CFullBdj::EditCell(uint32_t column) {
    if (!CanEditSums()) return;
    if (data_.IsPlanColumn(column)) {
        EditPlanCell(column);
        return;
    }
    if (!data_.IsBalanceColumn(column)) return;
    const std::optional<EditTarget> target = TargetOf(column);
    if (!target) return;
    int64_t newSum = 0;
    std::string note;
    // Must be read before ApplySum overwrites the cell, as the undo entry needs it.
    const int64_t oldSum = data_.GetSum1(column, target->line);
    if (!RunSumEditor(column, *target, newSum, note)) return;
    ApplySum(column, *target, oldSum, newSum);
    CObjUPrm params(AccountingDecimals());
    params.keyPath = target->keys;
    tree_.ForEachPath_CopyKeys(params.pathRecords);
    params.columnId = column;
    params.lineKind = target->kind;
    params.rowKey = target->line;
    params.note = note;
    // Taken before cellNotes_ receives the new note a few lines below; in the other order an undo
    // would bring back the new text.
    params.previousNote = CellNote(target->cell);
    params.SetOldSum(oldSum);
    params.SetNewSum(newSum);
    params.commitKind = kCommitBalance;
    cellNotes_[target->cell] = note;
    undo_->Push(std::make_unique<CBdjFullDSREdtUndo<CFullBdj>>(*this, params));
    ShowOutline();
}

// Every check and the table write come before ApplySum, so leaving early at any point keeps the
// sums and notes on screen as they were.
void CFullBdj::EditPlanCell(uint32_t column) {
    if (VisaForbids()) {
        rt::XMessBoxStr(kPlanCheckTitle, kVisaForbids, 0, 0);
        return;
    }
    const std::optional<EditTarget> target = TargetOf(column);
    if (!target) return;
    int64_t newSum = 0;
    std::string note;
    const int64_t oldSum = data_.GetSum1(column, target->line);
    if (!RunSumEditor(column, *target, newSum, note)) return;
    if (budget_ == 0) {
        // A budget not saved yet has no number to write the row under: the save queues its cells.
        if (controlBudget_ != 0 && !ControlAllows(column, *target, oldSum, newSum)) return;
    } else {
        // The check reads inside the transaction that writes, so no other station's write comes between.
        rt::TableTransaction transaction(&g_bdjParamTable);
        if (!transaction.IsOpen()) return;
        if (controlBudget_ != 0 && !ControlAllows(column, *target, oldSum, newSum)) return;
        const TPeriod period = data_.GetPeriodRange(column);
        // The cell's sum is raised to six decimals for storage. With a currency of two decimals,
        // 130.00 is held as 13000 and written as 130000000.
        const PlanEdit edit{period.start, period.end, static_cast<int32_t>(target->line), note, newSum * AmountScale()};
        // Commit is reached only if the row was written, and any result but 1 counts as failure.
        if (!WritePlanCell(budget_, edit) || transaction.Commit() != 1) return;
        // The row now holds the newest sum. An entry still pending for this cell could otherwise
        // write an older one over it in the Save below.
        undo_->DropCellEntries(target->cell);
    }
    ApplySum(column, *target, oldSum, newSum);
    cellNotes_[target->cell] = note;
    // For an existing budget this also puts through balance edits still waiting on the stack; for
    // an unsaved one it first saves the header.
    Save();
    ShowOutline();
}

void CFullBdj::UndoLastEdit() {
    if (readOnly_) return;
    undo_->Undo(1);
    ShowTotals();
    ShowOutline();
}

// Joins the trimmed codes with dots and ends with the name of the last record: " 01 ", "02" and
// the name "Rent" give "01.02.Rent". A blank code after the first keeps its dot, so "01", blank,
// "03" becomes "01..03".
std::string CFullBdj::LineName(const std::deque<TFullBdjRec>& path) {
    std::string name;
    for (const TFullBdjRec& record : path) {
        const auto first = record.code.find_first_not_of(kBlanks);
        if (!name.empty()) name += ".";
        if (first != std::string::npos)
            name += record.code.substr(first, record.code.find_last_not_of(kBlanks) - first + 1);
    }
    if (!path.empty() && !name.empty() && !path.back().name.empty()) name += ".";
    if (!path.empty()) name += path.back().name;
    return name;
}

// Finds the records leading to a leaf when only its key is known. Keys are chained from parent to
// child, so the walk recomputes them on the way down. An unknown key gives an empty path.
std::deque<TFullBdjRec> CFullBdj::LeafPath(uint32_t line) const {
    struct Finder {
        void Visit(uint8_t depth, const TFullBdjRec& record) {
            // Coming back from a deeper branch, both lists are cut to the parents of this record.
            // The traversal must therefore visit a parent before its children, or keys[depth - 1]
            // would not belong to it.
            path.resize(depth);
            keys.resize(depth);
            path.push_back(record);
            keys.push_back(AncestryKey(depth == 0 ? 0 : keys[depth - 1], record.ancestry));
            // Only records on the last level can match, and the first match is kept.
            if (found.empty() && depth + 1u == levels && keys.back() == line) found = path;
        }
        uint32_t line;
        size_t levels;
        std::deque<TFullBdjRec> path;
        std::vector<uint32_t> keys;
        std::deque<TFullBdjRec> found;
    };
    Finder finder{line, tree_.LevelCount(), {}, {}, {}};
    return tree_.TraverseCollect(finder).found;
}

// Checks the lines of the pending edits and stops at the first whose plans differ from the
// controlling sum. It shows the message itself, so the caller only has to abandon the save.
bool CFullBdj::Distributed() {
    std::vector<CBdjFullDSREdtUndo<CFullBdj>*> edits;
    UndoStack_CollectCellEdits(undo_->UndoSide(), edits);
    std::unordered_set<uint32_t> keys;
    try {
        ControlledBudgetLinker linker = MakeLinker();
        BudgetLinkView view = linker.GetLinks();
        const int64_t scale = AmountScale();
        for (const CBdjFullDSREdtUndo<CFullBdj>* edit : edits) {
            // Several edits with the same key are checked once, because the sums compared below
            // are the current ones and not those of a single edit.
            if (edit == nullptr || !keys.insert(edit->Key()).second) continue;
            const CObjUPrm& params = edit->Params();
            // The cells a new budget queued name their line only; a line above the leaves is no line
            // of the budget's rows.
            if (!data_.HasKey(params.rowKey)) continue;
            view.Path() = params.pathRecords.empty() ? LeafPath(params.rowKey) : params.pathRecords;
            const TPeriod range = data_.GetPeriodRange(params.columnId);
            const int64_t control = linker.SumControllingPlan(budget_, view, range.start, range.end) / scale;
            // A controlling sum of zero sets no demand on the line.
            if (control == 0) continue;
            // Stored plans of the controlled budgets are joined with this window's columns, this
            // time including the edited one. With a control of 1000, 600 stored and 300 here, 900
            // is planned and 100 is reported as not distributed. Planning 1100 stops the save too,
            // with -100.
            const int64_t planned = linker.SumControlledPlans(budget_, view, range.start, range.end) / scale +
                                    PlannedBeside(linker, params.columnId, params.rowKey, true);
            if (planned == control) continue;
            TPeriod period = linker.GetControlPeriod(range.start, range.end);
            ShownSum pp1("pp1", control);
            ShownSum pp2("pp2", control - planned);
            const std::string text =
                "Не полностью разнесена сумма по аналитике \"" + LineName(view.Path()) +
                "\".\nКонтрольная сумма : %D.\nНе разнесенная сумма : %D.\nПериод \"%s\" - \"%s\".";
            // The formatted dates are temporaries that live until the end of this statement, so
            // their c_str pointers hold for the duration of the call.
            rt::XMessBoxStr(kNotDistributedTitle, text.c_str(), 0, 0, pp1.FD(), pp2.FD(),
                            period.start.FormatLong(kLongDateForm).c_str(),
                            period.end.FormatLong(kLongDateForm).c_str());
            return false;
        }
    } catch (const LinkStructureError& error) {
        rt::XMessBoxStr(kLinkStructureTitle, error.what(), 0, 0);
        return false;
    }
    return true;
}

// Returns 0 when nothing is left to do and 1 when the save was stopped, which also keeps the
// window from closing. The header goes first because the cell rows are written under the budget's
// number.
int CFullBdj::Save() {
    if (readOnly_) return 0;
    if (newBudget_ || budget_ == 0 || headerChanged_) {
        // A header that cannot be saved keeps the flags and the pending edits, and writes no cell.
        if (!SaveBudget()) return 1;
        headerChanged_ = false;
        header_ = TBdjHdr(budget_, structure_);
    }
    if (undo_->UndoSide().empty()) return 0;
    if (controlBudget_ != 0 && !Distributed()) return 1;
    // A failed write keeps the edits pending and the window open; the registry told the user.
    if (!UndoStack_CommitCellObjects()) return 1;
    // Cleared only after the commit succeeded; clearing earlier would lose the edits on failure.
    undo_->Clear();
    return 0;
}

// Asks only if Save would have work, using the same conditions. A refusal returns 0 and lets the
// window close without the pending edits, while a failed Save passes its 1 on.
int CFullBdj::CloseQuery() {
    if (readOnly_) return 0;
    if (!newBudget_ && !headerChanged_ && budget_ != 0 && undo_->UndoSide().empty()) return 0;
    if (maltorn::s_QueryBox_(MessageCode{1966592, 5}) != kEventOk) return 0;
    return Save();
}

}  // namespace velta::budget
