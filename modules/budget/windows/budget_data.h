// The budget data model: the period columns of a budget's grid, its stored rows, and its cells: the
// first cell store, which the budget window edits and saves, and the second, which holds the totals
// of the grid's total row under small row keys; the key set of the budget's lines. The prescan's
// collector thread puts into the first store while the window thread waits, and into the second
// store and the key set under the model's lock.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "budget_periods.h"
#include "cell_store.h"
#include "field_holders.h"
#include "period.h"
#include "velta/abi/grid_records.h"

namespace velta::budget {

// A stored row's amount summed by line, period start and row kind (the column kind it belongs to).
struct RowSumKey {
    int32_t line;
    uint16_t date;
    int32_t kind;
    auto operator<=>(const RowSumKey&) const = default;
};
using RowSums = std::map<RowSumKey, int64_t>;
// Cell key (Crc32Update of the column id from the line) -> note.
using CellTexts = std::unordered_map<uint32_t, std::string>;

struct CellStyleContext;

// The key of a line's cell in a column: Crc32Update over the column id's 4 bytes from the line.
uint32_t CellKey(uint32_t columnId, int32_t line);

class TBdjData {
public:
    static constexpr uint32_t kFirstColumnId = 0x6000190;

    TBdjData(int32_t horizon, int32_t columnPeriod);
    TBdjData(const TBdjData&) = delete;
    TBdjData& operator=(const TBdjData&) = delete;
    ~TBdjData();

    int32_t Horizon() const { return horizon_; }
    int32_t ColumnPeriod() const { return columnPeriod_; }
    uint32_t NextColId() const { return nextColId_; }
    // The end of the model's column ids: its columns are those from kFirstColumnId up to it.
    uint32_t ColIdEnd() const { return nextColId_; }
    uint16_t StartDate() const { return startDate_; }
    uint8_t Currency() const { return currency_; }
    bool GridCreated() const { return gridCreated_; }

    void SetPeriodSetup(int32_t horizon, int32_t columnPeriod, uint16_t startDate);
    // The currency every sum column made afterwards is handed to the host with.
    void SetCurrency(uint8_t currency);

    // Lays out the columns of the period set-up: the opening balance, per period the plan and each
    // fact source's fact and deviation, then the three totals; the fact sources are those of the
    // current structure (SetCurrentBudgetStructure). Without a frame or grid control no grid record
    // set is made. False, with nothing made, when a period code is 0 or the column period exceeds
    // the horizon.
    bool BuildPeriodColumns(MeroBFrame* frame, uint32_t gridControl, uint8_t showFact);
    // Destroys the grid's record set when one was made; nothing else changes.
    void DropColumnGrid();
    // Binds each shown column's display field to its cell in the grid's total line, shows the column
    // and captions its control with the grid's caption of it followed by "XX".
    void BindColumnFields(MeroBFrame* frame, uint32_t gridControl);
    // The grid's field record of the column, null without a grid or such a column.
    const decl::kavune::DsrFieldRecord* GridField(uint32_t columnId);

    // Reads the budget's plan (unless `noPlan`), fact and opening-balance rows. With `sums` they are
    // summed there by line, period and kind; otherwise added into the first store. Notes go into
    // `texts`, the keys of cells with an adjustment into `adjusted`. False for budget 0 or a
    // statement that cannot be prepared; a statement that cannot run reads nothing and answers true.
    bool ReadRows(int32_t budget, RowSums* sums, CellTexts* texts, std::unordered_set<uint32_t>* adjusted,
                  uint8_t noPlan);

    // The column's period; empty dates for an unknown column.
    TPeriod GetPeriodRange(uint32_t columnId) const;
    // The first period column after the opening balance that starts on the date, 0 when none does.
    uint32_t FindPeriodByDate(uint16_t date) const;
    // Takes the other model's period set-up, currency, column ids, periods and first store's column
    // registry; this model's first store loses its cells.
    void CopySetup(const TBdjData& other);

    // Registers the next column id with its period start and kind in both stores; answers the id.
    uint32_t RegisterColumn(uint16_t date, int32_t kind);

    // A put into the first store; the column's kind and date come from its registration (opening
    // balances under the empty date). An unknown column changes nothing.
    void AddSum(uint32_t columnId, uint32_t rowKey, int64_t amount, int32_t operation);
    // The same into the second store, under the lock.
    void AddSumLocked(uint32_t columnId, int64_t amount, int32_t operation, uint8_t rowKey);
    bool SetCell1(uint16_t date, uint32_t rowKey, std::span<const int64_t> amounts, int32_t operation, int32_t kind);
    bool SetCellLocked(uint16_t date, std::span<const int64_t> amounts, int32_t operation, int32_t kind,
                       uint8_t rowKey);
    int64_t GetSum1(uint32_t columnId, uint32_t rowKey) { return first_.GetCellSum(columnId, rowKey); }
    int64_t GetSum2(uint32_t columnId, uint8_t rowKey) { return second_.GetCellSum(columnId, rowKey); }

    void AddLeafKeyLocked(uint32_t key);
    bool HasKey(uint32_t key) const { return keys_.contains(key); }

    // Mode 0 empties the second store; 1 and 2 set the plan or fact cells of the row key in the first
    // store to zero.
    void ResetColumns(int32_t mode, uint8_t rowKey);
    // Zeroes the fact slots of every fact column's date; the per-column facts remain.
    void ClearFacts();

    // The kind of the column in the first store (kColumnPlan .. kColumnBalance), 0 when it is not there.
    int32_t GetColumnKind(uint32_t columnId) const { return first_.GetColumnKind(columnId); }
    bool IsPlanColumn(uint32_t columnId) const { return GetColumnKind(columnId) == kColumnPlan; }
    bool IsFactColumn(uint32_t columnId) const { return GetColumnKind(columnId) == kColumnFact; }
    bool IsBalanceColumn(uint32_t columnId) const { return GetColumnKind(columnId) == kColumnBalance; }

    // Fills the line's column fields from the first store and forms the three totals when the model has
    // its total columns: plan columns add into the plan total, each styled by its note and mark; fact
    // columns into the fact total; the others but the opening balance into the deviation total, which
    // then becomes plan minus fact.
    void RecalcLine(uint32_t line, const CellStyleContext& context);
    // The same without styles; answers the column field of the column, null for 0 or an unknown one.
    LocFDSum* SumLineTotals(uint32_t line, uint32_t columnId);
    // The display fields of the grid's total line from the second store's cells of the row key: each
    // column's cell, the plan and fact cells added into the plan and fact totals (the three highest
    // display fields; the plan total alone without fact columns), the deviation total plan minus fact.
    void FillLineFields(uint8_t rowKey);
    // The column field of the column id, null when the model has none.
    LocFDSum* ColumnField(uint32_t columnId);

    TBdjRows& First() { return first_; }
    TBdjRows& Second() { return second_; }

private:
    bool AddColumn(int32_t& counter, const std::string& caption, bool noGrid, bool shown, MeroBFrame* frame);
    void RegisterPeriodColumn(int32_t kind, const TPeriod& period, int32_t source, uint8_t hideDeviation);
    // The column of a stored row's period start and kind: the opening balance, the plan, or the fact
    // of the period's first fact source; 0 when no period starts on the date.
    uint32_t ColumnOfRow(uint16_t date, int32_t kind) const;
    bool Put(TBdjRows& store, uint32_t columnId, uint32_t rowKey, int64_t amount, int32_t operation);
    void FillLine(uint32_t line, const CellStyleContext* context);

    std::mutex lock_;
    std::unordered_set<uint32_t> keys_;
    int32_t horizon_;
    int32_t columnPeriod_;
    uint32_t nextColId_ = kFirstColumnId;
    bool gridCreated_ = false;
    bool showFact_ = true;  // the fact and deviation columns and totals are shown
    uint16_t startDate_ = 0;
    uint8_t currency_ = 0;
    decl::kavune::DsrGridRecord grid_{};
    TBdjRows first_;
    TBdjRows second_;
    std::vector<std::unique_ptr<LocFDSum>> columnFields_;
    std::map<uint32_t, std::unique_ptr<BFldSum>> displayFields_;
    std::map<uint32_t, TPeriod> periods_;
};

}  // namespace velta::budget
