/*
 * Keeps a date's day number and its day, month and year in step. Changes by days, weeks, months or
 * years compute a new day number and pass it to SetNum, which splits it again, while FromDMY goes
 * the other way and takes the parts over only when they make a date. Week numbers rest on the
 * remainder of the day number by 7 and on AddWeeks.
 */
#include "date_rec.h"

#include "velta/dates.h"
#include "velta/proc.h"
#include "velta/text.h"

namespace velta::budget {

namespace {

constexpr int kDaysInWeek = 7;
constexpr size_t kLongDateBytes = 260;

rt::Proxy<decl::maltorn::f_Month_> f_Month_;

}  // namespace

TDateRec TDateRec::FromNum(uint32_t number) {
    TDateRec date;
    date.SetNum(static_cast<uint16_t>(number & 0xFFFFu));
    return date;
}

TDateRec TDateRec::FromDMY(int day, int month, int year) {
    TDateRec date;
    date.number_ = rt::XDateMake(day, month, year);
    if (date.number_ != 0) {
        date.day_ = static_cast<uint16_t>(day);
        date.month_ = static_cast<uint16_t>(month);
        date.year_ = static_cast<uint16_t>(year);
    }
    return date;
}

void TDateRec::Split() {
    int day = 0, month = 0, year = 0;
    if (number_ != 0) rt::XDateSplit(number_, &day, &month, &year);
    day_ = static_cast<uint16_t>(day);
    month_ = static_cast<uint16_t>(month);
    year_ = static_cast<uint16_t>(year);
}

void TDateRec::SetNum(uint16_t number) {
    number_ = number;
    Split();
}

// The sum is cut to 16 bits, so 65535 plus 1 gives 0, the empty record; adding 5 to an empty
// record gives the date of day number 5.
void TDateRec::AddDays(int32_t count) { SetNum(static_cast<uint16_t>(number_ + count)); }
void TDateRec::AddMonths(int32_t count) { SetNum(rt::XDateAddMonths(number_, count)); }
void TDateRec::AddYears(int32_t count) { SetNum(rt::XDateAddYears(number_, count)); }

void TDateRec::AddWeeks(uint8_t keepWeekday, int32_t count) {
    if (count == 0) return;
    int32_t number = number_;
    // From a Wednesday (3) the step to Monday is 7 - 3 + 1 = 5 days; a Sunday counts as 7 and
    // moves 1 day. That step uses up one of the count, so -1 from a Wednesday goes 5 days on and
    // 14 back, to the Monday of the week before.
    if (keepWeekday == 0) {
        int weekday = TDateRec_DayOfWeek(number_);
        if (weekday == 0) weekday = kDaysInWeek;
        number += kDaysInWeek - weekday + 1;
        --count;
    }
    SetNum(static_cast<uint16_t>(number + kDaysInWeek * count));
}

const char* TDateRec::MonthName(int form) {
    // Cleared first, so that a name from an earlier call does not remain if the kernel writes
    // none.
    monthName_[0] = '\0';
    f_Month_(month_, form, monthName_);
    return monthName_;
}

const std::string& TDateRec::FormatLong(int form) {
    char text[kLongDateBytes] = {};
    const char* name = MonthName(form);
    rt::XSPrintf(text, sizeof text, "%02d %s %04d", int{day_}, name, int{year_});
    text_ = text;
    return text_;
}

int TDateRec_DayOfWeek(uint16_t number) { return number % kDaysInWeek; }

int TDateRec_WeekOfYear(const TDateRec& date) {
    TDateRec secondWeek = TDateRec::FromDMY(1, 1, date.Year());
    const int newYearsDay = TDateRec_DayOfWeek(secondWeek.GetDateNum());
    const int firstFullWeek = newYearsDay == 6 || newYearsDay == 0 ? 1 : 2;
    // Moves to the first Monday after 1 January. With 1 January a Wednesday that is 6 January: the
    // 5th is in week 1, the 6th gives 0 / 7 + 2 = 2. With 1 January a Sunday it is 2 January,
    // which starts week 1.
    secondWeek.AddWeeks(0, 1);
    if (date.GetDateNum() < secondWeek.GetDateNum()) return firstFullWeek == 2 ? 1 : 0;
    return (date.GetDateNum() - secondWeek.GetDateNum()) / kDaysInWeek + firstFullWeek;
}

}  // namespace velta::budget
