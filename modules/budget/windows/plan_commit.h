// The plan sums typed into a budget's cells, queued until the budget is saved and then written in one
// write transaction: period sums into BdjParam, opening balances into BdjPSld. The window writes only
// its own row of a cell (BdjK_Rcd 0); adjustment documents' rows stay as they are, and the own row
// holds what was typed less them, so the cell's rows add up to the typed sum.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "date_rec.h"

namespace velta::budget {

// The commit kinds of a cell edit that are written.
enum PlanCommitKind : int32_t { kCommitPlan = 1, kCommitBalance = 4 };

struct PlanEdit {
    TDateRec begin;  // the cell's period
    TDateRec end;
    int32_t line;  // BdjCh_Rcd
    std::string note;
    int64_t sum;           // 6 decimals; 0 clears the cell
    int64_t analytic = 0;  // the own row's analytic card item (BdjP_Anl); 0 keeps the stored one
};

// Writes one cell into the caller's write transaction; false when a statement failed (it reported
// why). A balance cell is the line's one balance row, which takes the cell's dates.
bool WritePlanCell(int32_t budget, const PlanEdit& edit);
bool WriteBalanceCell(int32_t budget, const PlanEdit& edit);

class PlanEditRegistry {
public:
    // Queues a plan or balance edit of the budget; other kinds are not written.
    void Queue(int32_t commitKind, int32_t budget, PlanEdit edit);
    // Takes both queues and writes them in queue order in one write transaction; any failure rolls it
    // all back and answers false. A statement that fails has told why; a transaction that cannot begin
    // or commit tells "Изменения не сохранены.". The queues are empty afterwards either way.
    bool SaveBdjParamEdits();

    size_t Pending() const { return plans_.size() + balances_.size(); }

private:
    std::deque<PlanEdit> plans_;
    std::deque<PlanEdit> balances_;
    int32_t budget_ = 0;
};

// The module's registry, for the load of the module.
PlanEditRegistry& ThePlanEditRegistry();

}  // namespace velta::budget
