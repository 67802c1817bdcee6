/*
 * Keeps amounts in two places: dates_ holds one plan, fact and difference per period date and row,
 * while values_ holds an amount per fact column and row, from which deviations are derived on
 * reading. A put applies its operation to the slot, refreshes the difference and, for facts,
 * repeats the operation in values_. Columns have to be registered before a put that leaves the id
 * at 0, and before GetCellSum, which answers 0 for an id the registry lacks.
 */
#include "cell_store.h"

#include "named_stack.h"

namespace velta::budget {

namespace {

constexpr uint8_t kCellDecimals = 6;

// A product or quotient on a stack of its own; a zero operand gives zero, as does a zero divisor.
int64_t Scaled(int64_t cell, int64_t amount, int32_t operation) {
    if (cell == 0 || amount == 0) return 0;
    int64_t result = cell;
    int64_t operand = amount;
    NamedStack stack(operation == kCellMul ? "MulStack" : "DivStack");
    // Both operands and the result count 6 decimals, so a cell of 1500 times 2000000 is 0.0015 by
    // 2 and comes back as 3000.
    stack.Push({&result, kCellDecimals});
    if (operation == kCellMul)
        stack.MulBy({&operand, kCellDecimals});
    else
        stack.DivBy({&operand, kCellDecimals});
    stack.Pop({&result, kCellDecimals});
    return result;
}

// The value an operation leaves; a sum that would leave 64 bits keeps the value it had.
int64_t Applied(int64_t value, int64_t amount, int32_t operation) {
    int64_t result = value;
    switch (operation) {
        case kCellSet:
            return amount;
        case kCellAdd:
            return __builtin_add_overflow(value, amount, &result) ? value : result;
        case kCellSub:
            return __builtin_sub_overflow(value, amount, &result) ? value : result;
        case kCellMul:
        case kCellDiv:
            return Scaled(value, amount, operation);
        default:
            return value;
    }
}

void SetSlot(TBdjRows::Slot& slot, int64_t value) {
    if (value != 0)
        slot = {value, true};
    else if (slot.present)
        slot.value = 0;
}

void UpdateDifference(TBdjRows::RowCell& cell) {
    if (!cell.plan.present && !cell.fact.present) cell.difference.present = true;
    int64_t difference = 0;
    // When the subtraction overflows, the difference keeps its earlier value instead of a wrapped
    // one.
    if (__builtin_sub_overflow(cell.plan.value, cell.fact.value, &difference)) return;
    SetSlot(cell.difference, difference);
}

// The slot of a cell, const or not.
template <class Cell>
auto& SlotOf(Cell& cell, int32_t slotKind) {
    return slotKind == kSlotPlan ? cell.plan : slotKind == kSlotFact ? cell.fact : cell.difference;
}

}  // namespace

bool TBdjRows::RegisterColumn(uint16_t date, int32_t kind, uint32_t columnId) {
    registry_[columnId] = {date, kind};
    // The reset runs for a column of whatever kind: a cell with plan 500 and fact 200 goes to fact
    // 0 and difference 500.
    if (auto found = dates_.find(date); found != dates_.end())
        for (auto& [rowKey, cell] : found->second) {
            SetSlot(cell.fact, 0);
            UpdateDifference(cell);
        }
    return true;
}

uint32_t TBdjRows::FindColumn(uint16_t date, int32_t kind) const {
    uint32_t found = 0;
    // The registry is unordered, so all of it is scanned for the lowest id. Id 0 is passed over
    // because PutCell keeps an alias there and 0 also means no match.
    for (const auto& [id, column] : registry_)
        if (id != 0 && column.date == date && column.kind == kind && (found == 0 || id < found)) found = id;
    return found;
}

int32_t TBdjRows::GetColumnKind(uint32_t columnId) const {
    const auto found = registry_.find(columnId);
    return found != registry_.end() ? found->second.kind : 0;
}

uint16_t TBdjRows::GetColumnDate(uint32_t columnId) const {
    const auto found = registry_.find(columnId);
    return found != registry_.end() ? found->second.date : kEmptyDate;
}

bool TBdjRows::PutCell(uint16_t date, int32_t kind, uint32_t columnId, uint32_t rowKey, int64_t amount,
                       int32_t operation) {
    if (columnId == 0) {
        columnId = FindColumn(date, kind);
        if (columnId == 0) return false;
        registry_[0] = {date, kind};
    }
    if (kind == kColumnDeviation) return true;
    RowCell& cell = dates_[kind == kColumnBalance ? kEmptyDate : date][rowKey];
    Slot& slot = kind == kColumnFact ? cell.fact : cell.plan;
    SetSlot(slot, Applied(slot.value, amount, operation));
    UpdateDifference(cell);
    // Sources of one date share the fact slot but not values_: adding 300 for one column and 200
    // for another leaves 500 in the slot, and 300 and 200 apart in values_.
    if (kind == kColumnFact) {
        int64_t& value = values_[{columnId, rowKey}];
        value = Applied(value, amount, operation);
    }
    return true;
}

bool TBdjRows::SetCells(uint16_t date, int32_t kind, uint32_t columnId, uint32_t rowKey,
                        std::span<const int64_t> amounts, int32_t operation) {
    // The id is resolved before the loop counts it up; starting from 0, the second amount would go
    // to id 1.
    if (columnId == 0) columnId = FindColumn(date, kind);
    if (columnId == 0) return false;
    for (const int64_t amount : amounts) PutCell(date, kind, columnId++, rowKey, amount, operation);
    return true;
}

const TBdjRows::RowCell* TBdjRows::FindCell(uint16_t date, uint32_t rowKey) const {
    const auto cells = dates_.find(date);
    if (cells == dates_.end()) return nullptr;
    const auto cell = cells->second.find(rowKey);
    return cell != cells->second.end() ? &cell->second : nullptr;
}

int64_t TBdjRows::GetCellSum(uint32_t columnId, uint32_t rowKey) {
    const auto column = registry_.find(columnId);
    if (column == registry_.end()) return 0;
    const int32_t kind = column->second.kind;
    const RowCell* cell = FindCell(kind == kColumnBalance ? kEmptyDate : column->second.date, rowKey);
    if (cell == nullptr) return 0;
    if (kind == kColumnPlan || kind == kColumnBalance) return cell->plan.value;
    const auto value = values_.find({columnId, rowKey});
    if (value == values_.end()) return 0;
    // Plan 1000 and fact 300 put 700 under the next id, where a later read of the deviation column
    // finds it, so the fact column has to be read first. Inserting into a std::map leaves the
    // iterator used below valid.
    if (kind == kColumnFact) {
        int64_t deviation = 0;
        if (!__builtin_sub_overflow(cell->plan.value, value->second, &deviation))
            values_[{columnId + 1, rowKey}] = deviation;
    }
    return value->second;
}

void TBdjRows::CollectCells(const CellIter& iterator, int32_t slotKind) const {
    // The empty date sorts first, so opening balances precede the period plans; rows within a date
    // come in no fixed order. The callback must not add or drop cells of this store during the
    // walk.
    for (const auto& [date, cells] : dates_)
        for (const auto& [rowKey, cell] : cells)
            if (const Slot& slot = SlotOf(cell, slotKind); slot.present && slot.value != 0)
                iterator(date, rowKey, slot.value);
}

void TBdjRows::ZeroSlots(uint32_t rowKey, int32_t slotKind) {
    for (auto& [date, cells] : dates_)
        if (auto cell = cells.find(rowKey); cell != cells.end()) {
            SetSlot(SlotOf(cell->second, slotKind), 0);
            UpdateDifference(cell->second);
        }
}

bool TBdjRows::PushSnapshot(const TBdjRows* other) {
    // Only dates_ is saved; the registry and values_ carry on unchanged through a push and a pop.
    snapshots_.push_back(dates_);
    dates_ = other != nullptr ? other->dates_ : DateMap{};
    return true;
}

void TBdjRows::PopSnapshot() {
    if (snapshots_.empty()) return;
    dates_ = std::move(snapshots_.back());
    snapshots_.pop_back();
}

void TBdjRows::Assign(const TBdjRows& other) {
    snapshots_.clear();
    dates_ = other.dates_;
    registry_ = other.registry_;
}

void TBdjRows::Clear() {
    // Snapshots survive this, so a later PopSnapshot still brings saved cells back.
    dates_.clear();
    values_.clear();
}

}  // namespace velta::budget
