// The periods of a budget's period set-up, which its grid's columns and its fact loaders share: the
// horizon that holds the start date, from the first month of its own span, cut into column periods;
// weekly columns end at every month end inside the horizon.
#pragma once

#include <cstdint>
#include <vector>

#include "period.h"

namespace velta::budget {

// Period codes of a structure's horizon and columns.
enum PeriodCode : int32_t {
    kPeriodWeek = 100,
    kPeriodMonth = 101,
    kPeriodQuarter = 102,
    kPeriodHalfYear = 103,
    kPeriodYear = 104
};

// Months of a period code; 0 for weeks and unknown codes.
int32_t MonthsOf(int32_t code);
// The combo's grouping of a main period type: 10 quarters, 20 half-years, 30 years, else 0.
uint8_t PeriodGroupOf(int32_t code);
// The period of the type that holds the day: month, quarter, half-year or year; for another type the
// start stays and the end is the day.
void SetPeriodOfDate(int32_t code, uint16_t date, TDateRec& start, TDateRec& end);

struct NumberedPeriod {
    TPeriod period;
    int32_t number;  // the month, quarter, half-year or week of the year, as captions count it
};

struct PeriodLayout {
    TDateRec horizonStart;
    TDateRec horizonEnd;
    std::vector<NumberedPeriod> periods;
};

// The number of week columns from the first to the last date; the first date's week into `week`.
int32_t WeekSpan(const TDateRec& first, const TDateRec& last, uint16_t* week);

// The layout of the set-up; no periods when a code is 0 or unknown, or the column period exceeds the
// horizon.
PeriodLayout LayOutPeriods(int32_t horizon, int32_t columnPeriod, uint16_t startDate);

}  // namespace velta::budget
