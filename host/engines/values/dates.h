// Platform dates: day number d is the calendar day 1876-12-31 plus d days; 0 means "no date".
// Times of day are minutes since midnight.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velta::values {

using PlatformDate = uint16_t;
using PlatformTime = uint16_t;

struct CalendarDay {
    int day = 0;
    int month = 0;
    int year = 0;
};

// 0 for an invalid calendar day or one the 16-bit day number cannot reach.
PlatformDate MakeDate(int day, int month, int year);
// Day 0 splits to its calendar day, 31.12.1876.
CalendarDay SplitDate(PlatformDate date);

// The operations below answer 0 for "no date" and for a result the day number cannot reach.
PlatformDate AddDays(PlatformDate date, int64_t days);
// A day past the end of the target month becomes its last day (31.01 + 1 month = 28.02 or 29.02).
PlatformDate AddMonths(PlatformDate date, int64_t months);
PlatformDate AddYears(PlatformDate date, int64_t years);
PlatformDate MonthStart(PlatformDate date);
PlatformDate MonthEnd(PlatformDate date);
PlatformDate YearEnd(PlatformDate date);

// "dd.mm.yyyy", the platform's date form; empty for day 0.
std::string FormatDate(PlatformDate date);
// "YYYY-MM-DD" as SQLite stores dates; day 0 is the open date "1876-12-31".
std::string FormatIsoDate(PlatformDate date);
// Reads "dd.mm.yyyy" or "YYYY-MM-DD" with blanks around it; a blank text is day 0. False for
// anything else, including days the day number cannot reach; out is then unchanged.
bool ParseDate(std::string_view text, PlatformDate& out);

// "hh:mm"; ParseTime reads the same form (a blank text is 0) and refuses anything past 23:59.
std::string FormatTime(PlatformTime time);
bool ParseTime(std::string_view text, PlatformTime& out);

}  // namespace velta::values
