/*
 * Feeds two cell stores that share one column numbering: a new column gets the same id in both. A
 * put by column id takes kind and date from the first store's registration, whichever store it
 * writes to. Puts into the second store and new keys take the lock; puts into the first do not, so
 * its callers must keep other threads away from it themselves.
 */
#include "budget_data.h"

namespace velta::budget {

TBdjData::TBdjData(int32_t horizon, int32_t columnPeriod) : horizon_(horizon), columnPeriod_(columnPeriod) {}

uint32_t TBdjData::RegisterColumn(uint16_t date, int32_t kind) {
    const uint32_t id = nextColId_++;
    first_.RegisterColumn(date, kind, id);
    second_.RegisterColumn(date, kind, id);
    return id;
}

bool TBdjData::Put(TBdjRows& store, uint32_t columnId, uint32_t rowKey, int64_t amount, int32_t operation) {
    const int32_t kind = first_.GetColumnKind(columnId);
    if (kind == 0) return false;
    const uint16_t date = kind == kColumnBalance ? kEmptyDate : first_.GetColumnDate(columnId);
    return store.PutCell(date, kind, columnId, rowKey, amount, operation);
}

void TBdjData::AddSum(uint32_t columnId, uint32_t rowKey, int64_t amount, int32_t operation) {
    Put(first_, columnId, rowKey, amount, operation);
}

void TBdjData::AddSumLocked(uint32_t columnId, int64_t amount, int32_t operation, uint8_t rowKey) {
    const std::lock_guard guard(lock_);
    Put(second_, columnId, rowKey, amount, operation);
}

bool TBdjData::SetCell1(uint16_t date, uint32_t rowKey, std::span<const int64_t> amounts, int32_t operation,
                        int32_t kind) {
    return first_.SetCells(date, kind, 0, rowKey, amounts, operation);
}

bool TBdjData::SetCellLocked(uint16_t date, std::span<const int64_t> amounts, int32_t operation, int32_t kind,
                             uint8_t rowKey) {
    const std::lock_guard guard(lock_);
    return second_.SetCells(date, kind, 0, rowKey, amounts, operation);
}

void TBdjData::AddLeafKeyLocked(uint32_t key) {
    // HasKey reads the set without the lock, so it belongs to the time when no other thread is
    // inserting.
    const std::lock_guard guard(lock_);
    keys_.insert(key);
}

// The row key matters to modes 1 and 2 alone; a mode other than 0, 1 or 2 changes nothing.
void TBdjData::ResetColumns(int32_t mode, uint8_t rowKey) {
    if (mode == 0)
        second_.Clear();
    else if (mode == 1)
        first_.ZeroSlots(rowKey, kSlotPlan);
    else if (mode == 2)
        first_.ZeroSlots(rowKey, kSlotFact);
}

// Registers each dated fact column again under its own id, date and kind, relying on the
// registration to zero the date's fact slot. The last id tried is not given out yet and drops out
// by its kind 0.
void TBdjData::ClearFacts() {
    for (uint32_t id = kFirstColumnId; id <= nextColId_; ++id)
        if (const uint16_t date = first_.GetColumnDate(id);
            first_.GetColumnKind(id) == kColumnFact && date != kEmptyDate)
            first_.RegisterColumn(date, kColumnFact, id);
}

}  // namespace velta::budget
