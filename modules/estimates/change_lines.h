// A line of the change-detail window: the change of each month, of the year and of the month total,
// beside the estimate, the estimate with the change, the financed sums and the remainders.
#pragma once

#include <cstdint>

namespace velta::estimates {

// Columns of each group: the months 0..11, then the year, then the month total.
constexpr int kChangeColumns = 14;
constexpr int kYearColumn = 12;
constexpr int kTotalColumn = 13;

struct ChangeLine {
    int64_t change[kChangeColumns];                // KshTmpD_Sum1 .. KshTmpD_SumI
    int64_t estimate[kChangeColumns];              // sKshChKsh
    int64_t withChange[kChangeColumns];            // sKshChKshI
    int64_t cumulativeWithChange[kChangeColumns];  // sKshChKshU, months only
    int64_t financed[kChangeColumns];              // sKshChDistr
    int64_t cumulativeFinanced[kChangeColumns];    // sKshChDstrU, months only
    int64_t remainder[kChangeColumns];             // sKshChOtk
    int64_t cumulativeRemainder[kChangeColumns];   // sKshChOtkU, months only
};

// The three cumulative groups from January, as the grid reads a line.
void Accumulate(ChangeLine& line);

// How a change is judged: the detail setting, the estimate's detail and the line's KEKV code.
struct ChangeRules {
    bool annualAllowed;    // sUnoOp_DatSmR
    bool monthlyEstimate;  // Tervane_Detail 0
    const char* kekvCode;
};

// Enters `value` into the column (0..12) of the line: the month total (and with the detail setting
// off the year) follows the months, the estimate with the change and its cumulative sums from that
// month on follow the change. A monthly estimate whose year's financing remainder would turn negative
// refuses the change with a message and keeps the line as it was; false then.
bool EnterChange(ChangeLine& line, int column, int64_t value, const ChangeRules& rules);

}  // namespace velta::estimates
