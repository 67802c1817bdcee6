/*
 * Checks the calendar functions on 16-bit day numbers, where 1 is 01.01.1877, 65535 is 05.06.2056
 * and 0 serves both as "no date" and as the day before the first. The range is small enough to
 * walk whole, so splitting, making and the ISO text are checked on each number, while month
 * arithmetic and refused input go by tables of cases. Day() builds the dates those tables need and
 * reports an invalid one, since its 0 could otherwise pass for an expected "no date".
 */
#include "values/dates.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace velta::values {
namespace {

TEST(Dates, EveryDayNumberRoundTripsThroughSplitAndMake) {
    CalendarDay previous = SplitDate(0);
    EXPECT_EQ(previous.day, 31);
    EXPECT_EQ(previous.month, 12);
    EXPECT_EQ(previous.year, 1876);
    // Starts at 1 because MakeDate answers 0 for 31.12.1876 just as it does for an invalid day, so
    // number 0 has no distinct round trip.
    for (int number = 1; number <= 65535; ++number) {
        const CalendarDay day = SplitDate(static_cast<PlatformDate>(number));
        ASSERT_EQ(MakeDate(day.day, day.month, day.year), number);
        // Consecutive numbers are consecutive calendar days.
        const bool nextDay = day.day == previous.day + 1 && day.month == previous.month;
        // A new month begins on day 1, either one month further or in January of the following
        // year: 31.12.1877 must lead to 01.01.1878.
        const bool nextMonth =
            day.day == 1 && (day.month == previous.month + 1 || (day.month == 1 && day.year == previous.year + 1));
        ASSERT_TRUE(nextDay || nextMonth) << number;
        previous = day;
    }
    EXPECT_EQ(FormatDate(65535), "05.06.2056");
    EXPECT_EQ(FormatDate(1), "01.01.1877");
}

TEST(Dates, InvalidOrUnreachableDaysMakeNoDate) {
    struct Case {
        int day;
        int month;
        int year;
    };
    // Besides impossible days, the rows hold the nearest real days outside the range: 31.12.1876
    // just before number 1 and 06.06.2056 just after number 65535. The year 100000 must be refused
    // as well, not wrapped into the range.
    const Case cases[] = {
        {29, 2, 1900}, {30, 2, 2000},  {31, 4, 2024},  {0, 1, 2024}, {1, 13, 2024},
        {1, 0, 2024},  {31, 12, 1876}, {30, 12, 1876}, {6, 6, 2056}, {1, 1, 100000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeDate(c.day, c.month, c.year), 0) << c.day << "." << c.month << "." << c.year;
    // 2000 is a leap year because 400 divides it, while 1900, divisible by 100 only, has no 29
    // February in the table above.
    EXPECT_NE(MakeDate(29, 2, 2000), 0);
    EXPECT_NE(MakeDate(29, 2, 2024), 0);
}

// Uses EXPECT rather than ASSERT because a fatal assertion can't be used in a function that
// returns a value.
PlatformDate Day(int day, int month, int year) {
    const PlatformDate date = MakeDate(day, month, year);
    EXPECT_NE(date, 0) << day << "." << month << "." << year;
    return date;
}

TEST(Dates, MonthAndYearArithmeticAcrossLeapYears) {
    struct Case {
        const char* what;
        PlatformDate result;
        PlatformDate expected;
    };
    // A day the target month lacks is cut to that month's last day, so 31 January plus one month
    // gives 28 or 29 February. Negative months borrow years: March 2024 less 15 months is December
    // 2022. An expected 0 means the result has no day number, as with 01.01.2057, or that the
    // start was already "no date".
    const Case cases[] = {
        {"month end 1900-02", MonthEnd(Day(10, 2, 1900)), Day(28, 2, 1900)},
        {"month end 2000-02", MonthEnd(Day(10, 2, 2000)), Day(29, 2, 2000)},
        {"month end 2023-02", MonthEnd(Day(1, 2, 2023)), Day(28, 2, 2023)},
        {"month end 2024-04", MonthEnd(Day(30, 4, 2024)), Day(30, 4, 2024)},
        {"month start", MonthStart(Day(17, 3, 2024)), Day(1, 3, 2024)},
        {"year end 1900", YearEnd(Day(1, 1, 1900)), Day(31, 12, 1900)},
        {"year end 2000", YearEnd(Day(29, 2, 2000)), Day(31, 12, 2000)},
        {"Jan 31 + 1 month, 2023", AddMonths(Day(31, 1, 2023), 1), Day(28, 2, 2023)},
        {"Jan 31 + 1 month, 2024", AddMonths(Day(31, 1, 2024), 1), Day(29, 2, 2024)},
        {"Jan 31 + 1 month, 1900", AddMonths(Day(31, 1, 1900), 1), Day(28, 2, 1900)},
        {"Mar 31 - 1 month, 2000", AddMonths(Day(31, 3, 2000), -1), Day(29, 2, 2000)},
        {"Dec 15 + 3 months", AddMonths(Day(15, 12, 2023), 3), Day(15, 3, 2024)},
        {"Mar 15 - 15 months", AddMonths(Day(15, 3, 2024), -15), Day(15, 12, 2022)},
        {"Feb 29 + 1 year", AddYears(Day(29, 2, 2000), 1), Day(28, 2, 2001)},
        {"Feb 29 + 4 years", AddYears(Day(29, 2, 2000), 4), Day(29, 2, 2004)},
        {"Mar 1 - 3 days", AddDays(Day(1, 3, 2000), -3), Day(27, 2, 2000)},
        {"Dec 31 + 1 day", AddDays(Day(31, 12, 1999), 1), Day(1, 1, 2000)},
        // Nothing leaves the day number's range or turns "no date" into a date.
        {"past the last day", AddDays(65535, 1), 0},
        {"before the first day", AddDays(1, -1), 0},
        {"months past the range", AddMonths(Day(1, 1, 2056), 12), 0},
        {"year end past the range", YearEnd(Day(1, 1, 2056)), 0},
        {"no date + days", AddDays(0, 5), 0},
        {"no date + months", AddMonths(0, 1), 0},
        {"no date month end", MonthEnd(0), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
}

TEST(Dates, TextFormsBothWays) {
    const PlatformDate day = Day(5, 3, 2024);
    EXPECT_EQ(FormatDate(day), "05.03.2024");
    EXPECT_EQ(FormatIsoDate(day), "2024-03-05");
    EXPECT_EQ(FormatDate(0), "");
    EXPECT_EQ(FormatIsoDate(0), "1876-12-31");
    // Every day a date holds, to the last, reads back from its text as itself.
    for (uint32_t number = 0; number <= std::numeric_limits<PlatformDate>::max(); ++number) {
        // The loop counter is wider than PlatformDate: a 16-bit one would wrap from 65535 to 0 and
        // the loop would not end.
        const auto date = static_cast<PlatformDate>(number);
        PlatformDate back = 0;
        ASSERT_TRUE(ParseDate(FormatIsoDate(date), back) && back == date) << number << " " << FormatIsoDate(date);
    }
    EXPECT_EQ(FormatIsoDate(std::numeric_limits<PlatformDate>::max()), "2056-06-05");

    struct Case {
        const char* text;
        bool accepted;
        PlatformDate date;
    };
    // Blank text is accepted and means "no date", and outer spaces are ignored. Days and months
    // need two digits, and nothing may follow the date.
    const Case cases[] = {
        {"05.03.2024", true, day}, {" 2024-03-05 ", true, day}, {"1876-12-31", true, 0},   {"", true, 0},
        {"   ", true, 0},          {"29.02.2023", false, 0},    {"5.3.2024", false, 0},    {"2024/03/05", false, 0},
        {"31.12.1800", false, 0},  {"06.06.2056", false, 0},    {"2024-03-05x", false, 0},
    };
    for (const Case& c : cases) {
        // 777 is the expected date of no row, so it shows whether ParseDate wrote its result:
        // accepted text must replace it, even with 0, and refused text must leave it.
        PlatformDate parsed = 777;
        EXPECT_EQ(ParseDate(c.text, parsed), c.accepted) << c.text;
        EXPECT_EQ(parsed, c.accepted ? c.date : 777) << c.text;
    }
}

TEST(Dates, TimesOfDayAreMinutes) {
    EXPECT_EQ(FormatTime(0), "00:00");
    EXPECT_EQ(FormatTime(23 * 60 + 59), "23:59");
    PlatformTime time = 0;
    ASSERT_TRUE(ParseTime("09:05", time));
    EXPECT_EQ(time, 9 * 60 + 5);
    // Both refused texts must leave the 545 minutes read from "09:05" in place, which the last
    // check confirms.
    EXPECT_FALSE(ParseTime("24:00", time));
    EXPECT_FALSE(ParseTime("9:05", time));
    EXPECT_EQ(time, 9 * 60 + 5);
}

}  // namespace
}  // namespace velta::values
