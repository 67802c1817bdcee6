/*
 * Converts between the platform's day numbers, calendar days and text, and shifts dates by days,
 * months and years. Day 0 is 1876-12-31 and stands for the open date, which the shifting functions
 * return unchanged. Calendar arithmetic passes through days since 1970-01-01, with kEpoch as the
 * offset between the two counts. DayNumberOf decides which calendar days are valid; results
 * outside the range become 0, whereas the parsers report bad text by returning false.
 */
#include "values/dates.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "values/text.h"

namespace velta::values {
namespace {

// The number's last `count` digits into the text from `at`.
void PutDigits(std::string& text, size_t at, int number, size_t count) {
    for (size_t i = count; i-- > 0; number /= 10) text[at + i] = static_cast<char>('0' + number % 10);
}

// Days since 1970-01-01 of a proleptic Gregorian calendar day, and back (H. Hinnant's algorithms).
int64_t DaysFromCivil(int64_t year, int month, int day) {
    // Years are counted from March, which puts the leap day at the end and keeps it from shifting
    // the months after it.
    year -= month <= 2 ? 1 : 0;
    // Rounds down for negative years too, since C++ division rounds toward zero.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1970-01-01 the year is 1969, era 4, year of era 369 and day of year 306. That makes
    // 584388 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

CalendarDay CivilFromDays(int64_t days) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    // Takes out the leap days before dividing by 365, so the last day of a leap year does not
    // spill into the next year.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    // January and February belong to the March-based year before, so they get the year back that
    // DaysFromCivil took off.
    return {day, month, static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0))};
}

// Works out to -33968.
const int64_t kEpoch = DaysFromCivil(1876, 12, 31);

bool IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int64_t year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The day number of a calendar day, or -1 when it is no valid day or out of the 16-bit range.
int64_t DayNumberOf(int64_t day, int64_t month, int64_t year) {
    // The month must be checked before DaysInMonth uses it as an index. The year bounds are only
    // coarse; the final range test excludes the days of 1876 before the 31st and those after
    // 2056-06-05, day 65535.
    if (month < 1 || month > 12 || year < 1876 || year > 2100) return -1;
    if (day < 1 || day > DaysInMonth(year, static_cast<int>(month))) return -1;
    const int64_t number = DaysFromCivil(year, static_cast<int>(month), static_cast<int>(day)) - kEpoch;
    return number >= 0 && number <= std::numeric_limits<PlatformDate>::max() ? number : -1;
}

// Folds failure into 0, the open date. ParseDate calls DayNumberOf directly because it has to tell
// the two apart.
PlatformDate ToDate(int64_t number) { return number < 0 ? 0 : static_cast<PlatformDate>(number); }

// Exactly `count` decimal digits of `text` from `position`.
bool ReadDigits(std::string_view text, size_t position, size_t count, int& out) {
    // The caller must have checked that the text is long enough. Signs and spaces are refused, and
    // on failure `out` may hold a partial number.
    out = 0;
    for (size_t i = position; i < position + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

PlatformDate MakeDate(int day, int month, int year) { return ToDate(DayNumberOf(day, month, year)); }

CalendarDay SplitDate(PlatformDate date) { return CivilFromDays(kEpoch + date); }

PlatformDate AddDays(PlatformDate date, int64_t days) {
    // Compares against the room left instead of adding first, so even a huge shift cannot
    // overflow.
    if (date == 0 || days < -int64_t{date} || days > std::numeric_limits<PlatformDate>::max() - date) return 0;
    return static_cast<PlatformDate>(date + days);
}

PlatformDate AddMonths(PlatformDate date, int64_t months) {
    // Any shift past the day number's range of about 180 years lands outside it.
    constexpr int64_t kMonthLimit = int64_t{12} * 200;
    if (date == 0 || months < -kMonthLimit || months > kMonthLimit) return 0;
    const CalendarDay from = SplitDate(date);
    // Counts months from year 0, so a shift carries over year ends by itself. January 2024 is
    // 24288; one more is 24289, which splits into year 2024 and remainder 1, February. The limit
    // above keeps the index positive, so division and remainder need no correction.
    const int64_t monthIndex = int64_t{from.year} * 12 + (from.month - 1) + months;
    const int64_t year = monthIndex / 12;
    const int month = static_cast<int>(monthIndex % 12) + 1;
    // A day the target month lacks becomes its last day: 31 January 2024 plus one month is 29
    // February. Shifting back therefore gives 29 January, not the 31st.
    const int day = std::min(from.day, DaysInMonth(year, month));
    return ToDate(DayNumberOf(day, month, year));
}

PlatformDate AddYears(PlatformDate date, int64_t years) {
    constexpr int64_t kYearLimit = 200;
    // Checked before the multiplication, which a huge count would overflow.
    if (years < -kYearLimit || years > kYearLimit) return 0;
    return AddMonths(date, years * 12);
}

PlatformDate MonthStart(PlatformDate date) {
    if (date == 0) return 0;
    const CalendarDay day = SplitDate(date);
    return MakeDate(1, day.month, day.year);
}

PlatformDate MonthEnd(PlatformDate date) {
    if (date == 0) return 0;
    const CalendarDay day = SplitDate(date);
    return MakeDate(DaysInMonth(day.year, day.month), day.month, day.year);
}

// For dates in 2056 the result is 0, as the end of that year lies past the last day number.
PlatformDate YearEnd(PlatformDate date) {
    if (date == 0) return 0;
    return MakeDate(31, 12, SplitDate(date).year);
}

std::string FormatDate(PlatformDate date) {
    // The open date is shown as empty text, which ParseDate reads back as 0.
    if (date == 0) return {};
    const CalendarDay day = SplitDate(date);
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", day.day, day.month, day.year);
    return text;
}

// Written digit by digit: every date a statement binds comes through here.
std::string FormatIsoDate(PlatformDate date) {
    // Unlike FormatDate, this writes day 0 out as 1876-12-31, the same text as a date column's
    // default.
    const CalendarDay day = SplitDate(date);
    std::string text = "0000-00-00";
    PutDigits(text, 0, day.year, 4);
    PutDigits(text, 5, day.month, 2);
    PutDigits(text, 8, day.day, 2);
    return text;
}

// Accepts dd.mm.yyyy and yyyy-mm-dd, both with leading zeros. When it returns false, `out` is left
// as it was.
bool ParseDate(std::string_view text, PlatformDate& out) {
    text = TrimView(text);
    if (text.empty()) {
        out = 0;
        return true;
    }
    int day = 0;
    int month = 0;
    int year = 0;
    // The length test comes first because the indexing and ReadDigits after it depend on it.
    const bool dotted = text.size() == 10 && text[2] == '.' && text[5] == '.' && ReadDigits(text, 0, 2, day) &&
                        ReadDigits(text, 3, 2, month) && ReadDigits(text, 6, 4, year);
    const bool iso = !dotted && text.size() == 10 && text[4] == '-' && text[7] == '-' && ReadDigits(text, 0, 4, year) &&
                     ReadDigits(text, 5, 2, month) && ReadDigits(text, 8, 2, day);
    if (!dotted && !iso) return false;
    // The open date 1876-12-31 is day 0, which DayNumberOf accepts as well.
    const int64_t number = DayNumberOf(day, month, year);
    // Catches well-formed text that names no usable day, such as 31.02.2024.
    if (number < 0) return false;
    out = static_cast<PlatformDate>(number);
    return true;
}

// The value counts minutes since midnight: 570 becomes 09:30.
std::string FormatTime(PlatformTime time) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", time / 60, time % 60);
    return text;
}

// Needs two digits on each side: 09:30 gives 9 * 60 + 30 = 570, while 9:30 and 24:00 are refused.
// Empty text gives 0, the same value as 00:00.
bool ParseTime(std::string_view text, PlatformTime& out) {
    text = TrimView(text);
    int hours = 0;
    int minutes = 0;
    if (text.empty()) {
        out = 0;
        return true;
    }
    if (text.size() != 5 || text[2] != ':' || !ReadDigits(text, 0, 2, hours) || !ReadDigits(text, 3, 2, minutes) ||
        hours > 23 || minutes > 59) {
        return false;
    }
    out = static_cast<PlatformTime>(hours * 60 + minutes);
    return true;
}

}  // namespace velta::values
