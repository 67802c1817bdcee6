// Command 16 of the estimate list: the row totals of the year's main monthly estimates rebuilt from
// their months, the annual sums transferred into them, and the rows whose year sum differs from
// their row total listed.
#pragma once

#include <cstdint>

namespace velta::estimates {

// 1 when it ran, 0 when the year has no main annual estimate (nothing is changed then).
int CheckMonthlyAgainstAnnual();

// Each row of the estimate that the site entered gets as row total the twelve months of its key in
// the estimate's lines and change lines; a key without a row gets one. A row another station holds
// keeps its total. Answers 1.
int RebuildMonthlyRowTotals(int32_t estimate);

}  // namespace velta::estimates
