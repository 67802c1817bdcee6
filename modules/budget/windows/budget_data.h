// The budget data model's cells: the first cell store, which the budget window edits and saves, and
// the second, which holds the totals of the grid's total row under small row keys; the key set of
// the budget's lines. The prescan's collector thread puts into the first store while the window
// thread waits, and into the second store and the key set under the model's lock.
#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <unordered_set>

#include "cell_store.h"

namespace velta::budget {

class TBdjData {
public:
    static constexpr uint32_t kFirstColumnId = 0x6000190;

    TBdjData(int32_t horizon, int32_t columnPeriod);
    TBdjData(const TBdjData&) = delete;
    TBdjData& operator=(const TBdjData&) = delete;

    int32_t Horizon() const { return horizon_; }
    int32_t ColumnPeriod() const { return columnPeriod_; }
    uint32_t NextColId() const { return nextColId_; }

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

    TBdjRows& First() { return first_; }
    TBdjRows& Second() { return second_; }

private:
    bool Put(TBdjRows& store, uint32_t columnId, uint32_t rowKey, int64_t amount, int32_t operation);

    std::mutex lock_;
    std::unordered_set<uint32_t> keys_;
    int32_t horizon_;
    int32_t columnPeriod_;
    uint32_t nextColId_ = kFirstColumnId;
    TBdjRows first_;
    TBdjRows second_;
};

}  // namespace velta::budget
