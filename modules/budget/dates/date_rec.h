// The date record of every budget period, period column and period caption: day, month and year
// beside the platform's day number, and a display text. Either the day number is 0 and day, month
// and year are 0, or it is not and they name its date. The text holds what the last caption or long
// format wrote; date changes leave it alone.
#pragma once

#include <cstdint>
#include <string>

#include "velta/abi/procs/maltorn_tables.h"

namespace velta::budget {

class TDateRec {
public:
    TDateRec() = default;
    // The record of the low 16 bits of the number; 0 gives the empty record.
    static TDateRec FromNum(uint32_t number);
    // The record of that date; a date that does not exist (0, 0, 0 among them) gives the empty record.
    static TDateRec FromDMY(int day, int month, int year);

    uint16_t GetDay() const { return day_; }
    uint16_t Month() const { return month_; }
    uint16_t Year() const { return year_; }
    uint16_t GetDateNum() const { return number_; }
    // The day number's own field, for platform calls that read or write it.
    uint16_t* DateNum() { return &number_; }

    void SetNum(uint16_t number);
    // Day steps wrap within the 16-bit day numbers: -1 from the first day number gives no date.
    void AddDays(int32_t count);
    void AddMonths(int32_t count);
    void AddYears(int32_t count);
    // By whole weeks. With the flag clear the first step goes to the first day of the next week
    // (Monday) and the rest are whole weeks; a count of 0 changes nothing.
    void AddWeeks(uint8_t keepWeekday, int32_t count);
    void Reset() { *this = TDateRec(); }

    // "DD <month> YYYY" with the kernel's month name of the form; kept as the record's text.
    const std::string& FormatLong(int form);
    // The kernel's month name of the record's month in that form, kept in the record.
    const char* MonthName(int form);
    // The month name the last long format or caption wrote; empty before any.
    const char* LastMonthName() const { return monthName_; }
    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

private:
    void Split();

    uint16_t day_ = 0;
    uint16_t month_ = 0;
    uint16_t year_ = 0;
    uint16_t number_ = 0;
    std::string text_;
    // Cleared, so that a text formatted while the kernel gives no month name shows none.
    char monthName_[decl::maltorn::kMonthNameBytes] = {};
};

// The day of the week of a day number: 1 to 6 the first to the sixth day, 0 the seventh.
int TDateRec_DayOfWeek(uint16_t number);
// The week of the date within its year. When 1 January falls on the sixth or seventh day of a week,
// those days are week 0 and the first full week is week 1; otherwise the first, partial week is 1.
int TDateRec_WeekOfYear(const TDateRec& date);

}  // namespace velta::budget
