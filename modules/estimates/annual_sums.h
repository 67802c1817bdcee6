// The annual sums of a monthly estimate's rows, taken from the annual estimate of the same year and
// kind and added up per aggregating KEKV. Each row's annual sum is set under the row's record lock:
// a row that another station holds keeps the annual sum it had (the kernel tells the user).
#pragma once

#include <cstdint>

namespace velta::estimates {

// The annual estimate of the current header's year and kind; 0 when there is none.
int32_t GetAnnualEstimate();

// Sets the annual sum of every row of the monthly estimate (own network code) to 0.
void ClearAnnualSums(int32_t monthly);

// Sets each row's annual sum to its group's sum, or 0 when no group of the KEKV kinds the monthly
// estimate keeps reaches it; adds a row for a group with a sum that has none. Answers 1.
int TransferAnnualSums(int32_t annual, int32_t monthly);

}  // namespace velta::estimates
