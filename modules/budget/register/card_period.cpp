#include "card_period.h"

#include "budget_periods.h"

namespace velta::budget {

namespace {

constexpr int kDaysInWeek = 7;

// Counted from the date's own weekday, so that a year starting late in a week ends its weeks on the
// right Sunday rather than one week early.
TDateRec LastDayOfWeek(const TDateRec& date) {
    const int weekday = TDateRec_DayOfWeek(date.GetDateNum());
    TDateRec last = date;
    if (weekday != 0) last.AddDays(kDaysInWeek - weekday);
    return last;
}

}  // namespace

bool CardPeriodRange(int32_t kind, uint16_t date, TDateRec& start, TDateRec& end) {
    const TDateRec day = TDateRec::FromNum(date);
    if (kind == kPeriodWeek) {
        start = TDateRec::FromDMY(1, 1, day.Year());
        end = LastDayOfWeek(day);
        return true;
    }
    if (MonthsOf(kind) == 0) return false;
    SetPeriodOfDate(kind, date, start, end);
    return true;
}

}  // namespace velta::budget
