// The annual sums of a monthly estimate's rows, taken from the annual estimate of the same year and
// kind and added up per aggregating KEKV. Each row's annual sum is set under the row's record lock:
// a row that another station holds keeps the annual sum it had (the kernel tells the user).
#pragma once

#include <cstdint>
#include <functional>

#include "estimate_tables.h"

namespace velta::estimates {

// Each row of the estimate that the module's network code entered, in KshDet's buffer; the table's
// index, range and position are kept around the walk.
void ForEachOwnRow(int32_t estimate, const std::function<void()>& visit);

// The current KshDet row with one of its sums set, written under its record lock; a row another
// station holds keeps its own.
void SetLockedRowSum(int64_t RowSums::*column, int64_t sum);

// The annual estimate of the current header's year and kind; 0 when there is none.
int32_t GetAnnualEstimate();

// Sets the annual sum of every row of the monthly estimate (own network code) to 0.
void ClearAnnualSums(int32_t monthly);

// Sets each row's annual sum to its group's sum, or 0 when no group of the KEKV kinds the monthly
// estimate keeps reaches it; adds a row for a group with a sum that has none. Answers 1.
int TransferAnnualSums(int32_t annual, int32_t monthly);

}  // namespace velta::estimates
