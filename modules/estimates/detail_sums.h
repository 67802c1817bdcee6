// The sums of the detail windows' grids: a month entered, the column totals, and the checks of a
// save against the superior estimate and against the annual sums.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace velta::estimates {

// Columns of a row: the months 0..11, the year, the month total.
constexpr int kSumColumns = 14;
using SumRow = int64_t[kSumColumns];

// The caption of one of the 13 columns (months, year): "январь" .. "декабрь", "За год".
const char* ColumnCaption(int column);

// After the column was entered: unless it is the year, the month total follows the months, and the
// year follows the total while the site keeps no annual estimates.
void FollowMonths(SumRow& sums, int column, bool annualAllowed);

// A grid row's sums and whether its KEKV has a parent KEKV.
struct TotalledRow {
    const int64_t* values;
    bool childKekv;
};
// The totals of `width` columns: rows of a child KEKV count only when every row is one.
std::vector<int64_t> ColumnTotals(std::span<const TotalledRow> rows, int width);

// The first of the 13 columns (months, year) whose total exceeds what other network levels entered,
// after telling the user; -1 when none does.
int ExceedsSuperior(std::span<const int64_t> totals, std::span<const int64_t> superior);

// True when every row's months add up to its annual sum; else the user is told.
bool MonthsMatchYear(std::span<const TotalledRow> rows);

}  // namespace velta::estimates
