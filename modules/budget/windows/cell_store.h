// The cell store of the budget data model: plan, fact and their difference per period date and row
// key, the fact of each fact-source column apart, and the registry of the columns (id -> period
// start date and kind). Amounts are 64-bit integers in the accounting currency's smallest unit.
// Set, add and subtract are plain integer operations, so the prescan's collector thread may put
// into a store; products and quotients take a private value stack each.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

namespace velta::budget {

// Column kinds.
enum ColumnKind : int32_t { kColumnPlan = 1, kColumnFact = 2, kColumnDeviation = 3, kColumnBalance = 4 };
// Operations of a put: the amount replaces, is added to, subtracted from, multiplies or divides the
// cell; a factor or divisor carries 6 decimals (10^6 leaves the cell as it is).
enum CellOperation : int32_t { kCellSet = 0, kCellAdd = 1, kCellSub = 2, kCellMul = 3, kCellDiv = 4 };
// The slots a walk over the cells hands out.
enum CellSlotKind : int32_t { kSlotPlan = 1, kSlotFact = 2, kSlotDifference = 3 };

// Opening balances live under the empty date.
inline constexpr uint16_t kEmptyDate = 0;

class TBdjRows {
public:
    // A slot exists from its first non-zero value on and then keeps existing, also at zero.
    struct Slot {
        int64_t value = 0;
        bool present = false;
    };
    // difference = plan - fact, a missing slot counting as zero.
    struct RowCell {
        Slot plan;
        Slot fact;
        Slot difference;
    };
    using CellIter = std::function<void(uint16_t date, uint32_t rowKey, int64_t value)>;

    // Registers the column; the fact slots of the cells of that date become zero. Answers true.
    bool RegisterColumn(uint16_t date, int32_t kind, uint32_t columnId);
    // The lowest column id registered with the date and kind (the first fact source's), or 0.
    uint32_t FindColumn(uint16_t date, int32_t kind) const;
    // 1 to 4, 0 for an unregistered column.
    int32_t GetColumnKind(uint32_t columnId) const;
    // The registered period start, the empty date for an unregistered column.
    uint16_t GetColumnDate(uint32_t columnId) const;

    // Column id 0: the column of the date and kind (registered under id 0 too); false when there is
    // none. A deviation put stores nothing; an opening balance goes under the empty date.
    bool PutCell(uint16_t date, int32_t kind, uint32_t columnId, uint32_t rowKey, int64_t amount, int32_t operation);
    // Each amount into the next column, starting at the column as PutCell finds it.
    bool SetCells(uint16_t date, int32_t kind, uint32_t columnId, uint32_t rowKey, std::span<const int64_t> amounts,
                  int32_t operation);
    // The cell's value, 0 when there is none. Asking for a fact column stores its deviation (plan -
    // this source's fact) under the next column id, the deviation column that follows it.
    int64_t GetCellSum(uint32_t columnId, uint32_t rowKey);
    // Every present non-zero slot of the kind, in date order.
    void CollectCells(const CellIter& iterator, int32_t slotKind) const;
    // Sets the slot of the kind of every cell of the row key to zero, where it exists.
    void ZeroSlots(uint32_t rowKey, int32_t slotKind);

    // Saves the cells on the snapshot stack and works on a copy of the other store's, or on none.
    bool PushSnapshot(const TBdjRows* other);
    // Back to the newest snapshot; nothing when there is none.
    void PopSnapshot();
    // The other store's cells and registry, without snapshots.
    void Assign(const TBdjRows& other);
    // Empties the cells and the per-column values; the registry remains.
    void Clear();

    // Every fact and stored deviation by (column id, row key).
    const std::map<std::pair<uint32_t, uint32_t>, int64_t>& Values() const { return values_; }
    // Replaces the per-column values by those given (a view's values taken back or swapped in).
    void SetValues(std::map<std::pair<uint32_t, uint32_t>, int64_t> values) { values_ = std::move(values); }

private:
    struct Column {
        uint16_t date;
        int32_t kind;
    };
    using DateCells = std::unordered_map<uint32_t, RowCell>;
    using DateMap = std::map<uint16_t, DateCells>;

    const RowCell* FindCell(uint16_t date, uint32_t rowKey) const;

    std::vector<DateMap> snapshots_;
    DateMap dates_;
    std::unordered_map<uint32_t, Column> registry_;
    std::map<std::pair<uint32_t, uint32_t>, int64_t> values_;
};

}  // namespace velta::budget
