/*
 * Turns period codes into month counts and calendar dates, and cuts a budget's horizon into
 * numbered columns. LayOutPeriods first fixes the horizon through MonthsOf, then takes a column
 * count and walks from period to period; weekly columns can raise that count on the way. Nothing
 * is kept between calls, and both ends of a period belong to it.
 */
#include "budget_periods.h"

namespace velta::budget {

namespace {

TDateRec DayBefore(TDateRec date) {
    date.AddDays(-1);
    return date;
}

TDateRec LastDayOfMonth(const TDateRec& date) {
    // Starting from the 1st keeps the day valid whatever the month's length: 31 January leads to 1
    // January, 1 February and back to 31 January.
    TDateRec first = TDateRec::FromDMY(1, date.Month(), date.Year());
    first.AddMonths(1);
    return DayBefore(first);
}

}  // namespace

int32_t MonthsOf(int32_t code) {
    switch (code) {
        case kPeriodMonth:
            return 1;
        case kPeriodQuarter:
            return 3;
        case kPeriodHalfYear:
            return 6;
        case kPeriodYear:
            return 12;
        default:
            return 0;
    }
}

uint8_t PeriodGroupOf(int32_t code) {
    switch (code) {
        case kPeriodQuarter:
            return 10;
        case kPeriodHalfYear:
            return 20;
        case kPeriodYear:
            return 30;
        default:
            return 0;
    }
}

void SetPeriodOfDate(int32_t code, uint16_t date, TDateRec& start, TDateRec& end) {
    const TDateRec day = TDateRec::FromNum(date);
    const int32_t months = MonthsOf(code);
    if (months == 0) {
        end = day;
        return;
    }
    // Integer division finds the period's first month: August with quarters gives 7 / 3 * 3 + 1 =
    // 7, so 1 July to 30 September.
    start = TDateRec::FromDMY(1, (day.Month() - 1) / months * months + 1, day.Year());
    end = start;
    end.AddMonths(months);
    end.AddDays(-1);
}

int32_t WeekSpan(const TDateRec& first, const TDateRec& last, uint16_t* week) {
    const int32_t firstWeek = TDateRec_WeekOfYear(first);
    if (week != nullptr) *week = static_cast<uint16_t>(firstWeek);
    const int32_t span = TDateRec_WeekOfYear(last) - (firstWeek == 0 ? 0 : firstWeek - 1);
    return span < 0 ? -span : span;
}

PeriodLayout LayOutPeriods(int32_t horizon, int32_t columnPeriod, uint16_t startDate) {
    PeriodLayout layout;
    const TDateRec start = TDateRec::FromNum(startDate);
    const int32_t horizonMonths = MonthsOf(horizon);
    const int32_t periodMonths = MonthsOf(columnPeriod);
    const int32_t firstMonth = horizonMonths == 0 ? 1 : (start.Month() - 1) / horizonMonths * horizonMonths + 1;
    layout.horizonStart = TDateRec::FromDMY(1, firstMonth, start.Year());
    layout.horizonEnd = layout.horizonStart;
    layout.horizonEnd.AddMonths(horizonMonths);
    layout.horizonEnd = DayBefore(layout.horizonEnd);
    // Comparing the codes works because they rise with the length of the period; a new code has to
    // keep that order.
    if (horizon == 0 || columnPeriod == 0 || columnPeriod > horizon) return layout;

    // The first column's number within the year: a horizon from July gives quarter 6 / 3 + 1 = 3.
    // For weeks it is replaced below.
    int32_t number = periodMonths == 0 ? firstMonth : (firstMonth - 1) / periodMonths + 1;
    int32_t count = 0;
    if (horizonMonths != 0 && columnPeriod == kPeriodWeek) {
        uint16_t week = 0;
        count = WeekSpan(layout.horizonStart, layout.horizonEnd, &week);
        number = week;
    } else if (periodMonths != 0) {
        count = horizonMonths / periodMonths;
    }

    TDateRec periodStart = layout.horizonStart;
    for (int32_t i = 0; i < count; ++i) {
        TDateRec periodEnd = periodStart;
        if (columnPeriod == kPeriodWeek) {
            periodEnd.AddWeeks(0, 1);
            periodEnd = DayBefore(periodEnd);
            if (periodEnd.Month() != periodStart.Month()) {
                periodEnd = LastDayOfMonth(periodStart);
                // The rest of a week cut at a month end needs a column of its own, so the count
                // grows; otherwise the last columns would be lost. A cut on the horizon's last day
                // leaves no rest.
                if (periodEnd.GetDateNum() < layout.horizonEnd.GetDateNum()) ++count;
            }
        } else {
            periodEnd.AddMonths(periodMonths);
            periodEnd = DayBefore(periodEnd);
        }
        layout.periods.push_back({TPeriod(periodStart, periodEnd), number});

        if (columnPeriod == kPeriodWeek) {
            TDateRec next = periodStart;
            next.AddWeeks(0, 1);
            // A week running over the month end goes on from the 1st under the same number: if the
            // start after 29 January would be 5 February, the column of 29 to 31 January is
            // followed by one from 1 February. A next start on the 1st itself begins a new week.
            const bool split = next.Month() != periodStart.Month() && next.GetDay() != 1;
            periodStart = split ? TDateRec::FromDMY(1, next.Month(), next.Year()) : next;
            if (!split) ++number;
        } else {
            periodStart.AddMonths(periodMonths);
            ++number;
        }
    }
    return layout;
}

}  // namespace velta::budget
