/*
 * Does the arithmetic of one line: running sums over the months and the trial of a typed change.
 * EnterChange works on a copy and assigns it back once the change is accepted, so callers see
 * either the whole change or none of it. It leaves the remainder groups alone; a caller that shows
 * them has to recompute the line.
 */
#include "change_lines.h"

#include "detail_sums.h"
#include "velta/abi/fd.h"
#include "velta/boxes.h"

namespace velta::estimates {

namespace {

constexpr int kMonthCount = 12;
// Sums are kept with 6 decimals and shown with 2.
constexpr int64_t kShownScale = 10000;

// Continues from cumulative[from - 1], which must already be right: with 10 there and values 20
// and 30 next, it gives 30 and 60. Columns 12 and 13 stay untouched.
void Cumulate(const int64_t (&values)[kChangeColumns], int64_t (&cumulative)[kChangeColumns], int from) {
    for (int month = from; month < kMonthCount; ++month)
        cumulative[month] = (month == 0 ? 0 : cumulative[month - 1]) + values[month];
}

void ReportNegativeRemainder(int64_t remainder, const char* kekvCode, int64_t estimate, int64_t financed) {
    int64_t shown[] = {remainder / kShownScale, estimate / kShownScale, financed / kShownScale};
    MeroFD fields[] = {DataField("sKshChRemainder", &shown[0], kTypeSum, 0, 2),
                       DataField("sKshChKshII", &shown[1], kTypeSum, 0, 2),
                       DataField("sKshChDistrI", &shown[2], kTypeSum, 0, 2)};
    rt::XMessBoxStr("Ошибка!",
                    "Введенная сумма  сделает отрицательным(%D) годовой остаток финансирования по КЕКР "
                    "%s.\\n(смета: %D профинансировано: %D) ",
                    0, 0, &fields[0], kekvCode, &fields[1], &fields[2]);
}

}  // namespace

void Accumulate(ChangeLine& line) {
    Cumulate(line.withChange, line.cumulativeWithChange, 0);
    Cumulate(line.financed, line.cumulativeFinanced, 0);
    Cumulate(line.remainder, line.cumulativeRemainder, 0);
}

bool EnterChange(ChangeLine& line, int column, int64_t value, const ChangeRules& rules) {
    if (column < 0 || column > kYearColumn) return false;
    ChangeLine changed = line;
    changed.change[column] = value;
    // FollowMonths brings the month total up to date, so it has to run before the check below
    // reads that total.
    FollowMonths(changed.change, column, rules.annualAllowed);
    changed.withChange[column] = changed.estimate[column] + changed.change[column];
    if (column < kMonthCount) Cumulate(changed.withChange, changed.cumulativeWithChange, column);
    if (rules.monthlyEstimate) {
        changed.withChange[kTotalColumn] = changed.estimate[kTotalColumn] + changed.change[kTotalColumn];
        const int64_t remainder = changed.withChange[kTotalColumn] - changed.financed[kTotalColumn];
        // An estimate of 100, a change of -30 and 80 financed leave -10 and are refused; exactly 0
        // passes.
        if (remainder < 0) {
            ReportNegativeRemainder(remainder, rules.kekvCode, line.withChange[kTotalColumn],
                                    line.financed[kTotalColumn]);
            return false;
        }
    }
    line = changed;
    return true;
}

}  // namespace velta::estimates
