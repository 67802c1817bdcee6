/*
 * Does the arithmetic and the checks on rows of month, year and month-total sums. The functions
 * keep no state: they work on the caller's rows, and the two checks tell the user themselves, so a
 * caller has only to stop on their answer.
 */
#include "detail_sums.h"

#include <algorithm>

#include "velta/boxes.h"

namespace velta::estimates {

namespace {

constexpr int kMonthCount = 12;
constexpr int kYear = 12;
constexpr int kTotal = 13;
constexpr const char* kCaptions[] = {"январь", "февраль",  "март",    "апрель", "май",     "июнь",  "июль",
                                     "август", "сентябрь", "октябрь", "ноябрь", "декабрь", "За год"};

int64_t MonthTotal(const int64_t* sums) {
    int64_t total = 0;
    for (int month = 0; month < kMonthCount; ++month) total += sums[month];
    return total;
}

}  // namespace

void FollowMonths(SumRow& sums, int column, bool annualAllowed) {
    // An entered year leaves the months and their total alone. Otherwise months adding up to 120
    // put 120 into column 13, and into column 12 too when annualAllowed is false.
    if (column == kYear) return;
    sums[kTotal] = MonthTotal(sums);
    if (!annualAllowed) sums[kYear] = sums[kTotal];
}

std::vector<int64_t> ColumnTotals(std::span<const TotalledRow> rows, int width) {
    // True for an empty list as well, which then gives zero totals.
    const bool everyRowChild =
        std::all_of(rows.begin(), rows.end(), [](const TotalledRow& row) { return row.childKekv; });
    std::vector<int64_t> totals(static_cast<size_t>(width), 0);
    for (const TotalledRow& row : rows) {
        // A parent of 100 with children of 60 and 40 totals 100, not 200; the two children without
        // the parent also total 100.
        if (row.childKekv && !everyRowChild) continue;
        for (int column = 0; column < width; ++column) totals[static_cast<size_t>(column)] += row.values[column];
    }
    return totals;
}

const char* ColumnCaption(int column) { return column >= 0 && column <= kYear ? kCaptions[column] : ""; }

int ExceedsSuperior(std::span<const int64_t> totals, std::span<const int64_t> superior) {
    // The shorter list bounds the comparison, and the month total in column 13 is never compared.
    for (int column = 0; column <= kYear && column < static_cast<int>(std::min(totals.size(), superior.size()));
         ++column) {
        if (totals[static_cast<size_t>(column)] <= superior[static_cast<size_t>(column)]) continue;
        rt::XMessBoxStr("Внимание", "Введенная сумма за %s превышает сумму общей сметы.", 0, 0, kCaptions[column]);
        return column;
    }
    return -1;
}

bool MonthsMatchYear(std::span<const TotalledRow> rows) {
    for (const TotalledRow& row : rows) {
        // The first row that differs ends the check, so the user gets one message however many
        // rows are wrong.
        if (MonthTotal(row.values) == row.values[kYear]) continue;
        // The first letter is a Latin C, as the users know the text.
        rt::XMessBoxStr("Внимание", "Cумма месячного плана не равна сумме годовой сметы.", 0, 0);
        return false;
    }
    return true;
}

}  // namespace velta::estimates
