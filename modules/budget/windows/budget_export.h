// The export of an open budget into BdjXML for the host's reports: one row per tree node in the data
// model's key set and per period with a sum, carrying the node's path, the plan, the fact, the fact of
// the same period a year earlier and the deviation, all under the workstation's export key.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "budget_data.h"
#include "date_rec.h"
#include "full_bdj_rec.h"
#include "full_tree.h"
#include "period.h"
#include "prescan_data.h"
#include "prescan_visitors.h"

namespace velta::budget {

// A fact of the year before, dated by the start of the period it fell in, in the accounting
// currency's smallest unit.
struct PreviousFact {
    uint16_t date;
    int64_t amount;
};
// Forward key -> the facts of that line a year before the export's period.
using PreviousFacts = std::multimap<uint32_t, PreviousFact>;

// What one column of the model holds for a node; a fact column also names its period a year before.
struct ExportColumn {
    int32_t kind;
    TPeriod period;
    TPeriod yearBefore;
    int64_t sum;
};

// One period's totals of a node, in the accounting currency's smallest unit.
struct PeriodTotals {
    int64_t plan = 0;
    int64_t fact = 0;
    int64_t previousFact = 0;
    TPeriod period;
};
// Period start (day number) -> totals.
using NodeTotals = std::map<uint16_t, PeriodTotals>;

// The totals of a node's columns: a plan column counts with a plan, a fact column with a fact or with
// facts of the same period a year before (`previous`, the entries of the node's forward key dated
// within the column's period a year before, both ends included); a negated node counts each value
// negated.
NodeTotals TotalsOfNode(std::span<const ExportColumn> columns, const PreviousFacts& previous, uint32_t forwardKey,
                        bool negated);

// Keeps the record of each level of the walk's current path.
class CRecStackForm final : public CCrcPrescanBase {
public:
    using Records = std::array<TFullBdjRec, kPrescanLevels>;
    explicit CRecStackForm(Records& records) : records_(records) {}
    void Visit(uint8_t level, const TFullBdjRec& record) override;

private:
    Records& records_;
};

// Writes the rows of each node it visits; after the first insert that fails it writes nothing more.
class CScanXML final : public CCrcPrescanBase {
public:
    CScanXML(uint32_t exportKey, TBdjData& model, const LevelArray& keys, const LevelArray& forwardKeys,
             const CRecStackForm::Records& records, const PreviousFacts& previous, TableDescr* table);
    void Visit(uint8_t level, const TFullBdjRec& record) override;
    bool Failed() const { return failed_; }

private:
    void FillPath(uint8_t level);

    uint32_t exportKey_;
    TBdjData& model_;
    const LevelArray& keys_;
    const LevelArray& forwardKeys_;
    const CRecStackForm::Records& records_;
    const PreviousFacts& previous_;
    TableDescr* table_;
    int64_t scale_;
    std::vector<ExportColumn> columns_;
    std::vector<uint32_t> ids_;  // the id of each of columns_
    bool failed_ = false;
};

class BudgetScanRun {
public:
    BudgetScanRun(int32_t budget, const TDateRec& start, const TDateRec& end, const FT::CFullTree& tree,
                  TBdjData& model)
        : budget_(budget), start_(start), end_(end), tree_(tree), model_(model) {}

    // Replaces the workstation's rows in one write transaction and leaves the export key in the run;
    // false, the rows as they were, when the table cannot be opened, its index or range set, the old
    // rows deleted, a row inserted or the transaction committed. A failed write tells "Изменения не
    // сохранены.".
    bool Run();
    uint32_t ExportKey() const { return exportKey_; }

private:
    PreviousFacts LoadPreviousYear() const;

    int32_t budget_;
    TDateRec start_;
    TDateRec end_;
    const FT::CFullTree& tree_;
    TBdjData& model_;
    uint32_t exportKey_ = 0;
};

}  // namespace velta::budget
