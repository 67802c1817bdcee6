#include "period_layout.h"

#include "Quilmar_statements.h"
#include "budget_data.h"
#include "budget_tables.h"
#include "field_holders.h"
#include "month_caption.h"
#include "obligation_tables.h"
#include "velta/abi/records.h"
#include "velta/query.h"
#include "velta/site.h"
#include "velta/tables.h"

namespace velta::budget {

namespace {

constexpr int kMonthNameForm = 1;

constexpr PeriodWords kRussian = {
    "Вх.Сальдо План",
    " План",
    " Отклонение ",
    {"Итог План", "Итог Факт", "Итог Отклонение"},
    {"Январь", "Февраль", "Март", "Апрель", "Май", "Июнь", "Июль", "Август", "Сентябрь", "Октябрь", "Ноябрь",
     "Декабрь"},
    "Неделя",
    "Квартал",
    "Полугодие",
    "Год",
};
constexpr PeriodWords kUkrainian = {
    "Вх.Сальдо План",
    " План",
    " Відхилення ",
    {"Всього План", "Всьго Факт", "Всьго Відхилення"},
    {"Січень", "Лютий", "Березень", "Квітень", "Травень", "Червень", "Липень", "Серпень", "Вересень", "Жовтень",
     "Листопад", "Грудень"},
    "Тиждень",
    "Квартал",
    "Півріччя",
    "Рік",
};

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

TDateRec DayBefore(TDateRec date) {
    date.AddDays(-1);
    return date;
}

TDateRec LastDayOfMonth(const TDateRec& date) {
    TDateRec first = TDateRec::FromDMY(1, date.Month(), date.Year());
    first.AddMonths(1);
    return DayBefore(first);
}

// The first day of the horizon's first month: its months counted from January.
TDateRec HorizonStart(int32_t horizon, const TDateRec& start) {
    const int32_t months = MonthsOf(horizon);
    const int32_t firstMonth = months == 0 ? 1 : (start.Month() - 1) / months * months + 1;
    return TDateRec::FromDMY(1, firstMonth, start.Year());
}

// The caption of a period before the column's own word: the year, the month's name, or the period's
// number and the word; weeks add their first and last day.
std::string PeriodCaption(int32_t code, int32_t number, TDateRec start, TDateRec end) {
    const PeriodWords& words = UserPeriodWords();
    switch (code) {
        case kPeriodYear:
            return std::to_string(start.Year()) + " " + words.year;
        case kPeriodMonth:
            return number >= 1 && number <= 12 ? words.months[static_cast<size_t>(number - 1)] : "";
        case kPeriodQuarter:
            return std::to_string(number) + " " + words.quarter;
        case kPeriodHalfYear:
            return std::to_string(number) + " " + words.halfYear;
        default:
            return std::to_string(number) + " " + words.week + " " + MonthCol::Caption(start, kMonthNameForm) + ":" +
                   MonthCol::Caption(end, kMonthNameForm);
    }
}

}  // namespace

const PeriodWords& UserPeriodWords() {
    return rt::XSystemInfo().language == kLanguageUkrainian ? kUkrainian : kRussian;
}

std::vector<FactSource> FactSources(int32_t structure) {
    static constexpr obligations::Statement kSources = sql::Named("BdjSPrList");
    LocFDLong structureRcd("BdjStr_Rcd");
    LocFDShort number(obligations::FieldOf(g_bdjStrSchPrTable, "BdjSPr_Npp"));
    LocFDStr name(obligations::FieldOf(g_bdjStrSchPrTable, "BdjSPr_Nm"));
    LocFDByte hide(obligations::FieldOf(g_bdjStrSchPrTable, "BdjSPr_HideDl"));
    FldRef_SetLong(FldRef{&structureRcd}, structure);
    rt::TSimpleQuery query;
    query.Params().Add(structureRcd.GetFD());
    for (FieldHolder* field :
         {static_cast<FieldHolder*>(&number), static_cast<FieldHolder*>(&name), static_cast<FieldHolder*>(&hide)})
        query.Fields().Add(field->GetFD());
    std::vector<FactSource> sources;
    if (query.Prepare(kSources.name, kSources.text, 1) == 0 || query.Execute() == 0) return sources;
    rt::XTop(query.DataSet());
    while (rt::XNext(query.DataSet()) != 0)
        sources.push_back({FldRef_GetShort(FldRef{&number}), name.ValueStr(), FldRef_GetByte(FldRef{&hide})});
    return sources;
}

TDateRec HorizonEnd(int32_t horizon, uint16_t startDate) {
    TDateRec end = HorizonStart(horizon, TDateRec::FromNum(startDate));
    end.AddMonths(MonthsOf(horizon));
    return DayBefore(end);
}

bool ForEachPeriod(int32_t horizon, int32_t columnPeriod, uint16_t startDate, const PeriodVisitor& visit) {
    if (horizon == 0 || columnPeriod == 0 || columnPeriod > horizon) return false;
    const TDateRec start = TDateRec::FromNum(startDate);
    const int32_t horizonMonths = MonthsOf(horizon);
    const int32_t periodMonths = MonthsOf(columnPeriod);
    const TDateRec horizonStart = HorizonStart(horizon, start);
    const TDateRec horizonEnd = HorizonEnd(horizon, startDate);

    int32_t number = periodMonths == 0 ? horizonStart.Month() : (horizonStart.Month() - 1) / periodMonths + 1;
    int32_t count = 0;
    if (horizonMonths != 0 && columnPeriod == kPeriodWeek) {
        uint16_t week = 0;
        count = WeekSpan(horizonStart, horizonEnd, &week);
        number = week;
    } else if (periodMonths != 0) {
        count = horizonMonths / periodMonths;
    }

    TDateRec periodStart = horizonStart;
    for (int32_t i = 0; i < count; ++i) {
        TDateRec periodEnd = periodStart;
        if (columnPeriod == kPeriodWeek) {
            periodEnd.AddWeeks(0, 1);
            periodEnd = DayBefore(periodEnd);
            if (periodEnd.Month() != periodStart.Month()) {
                periodEnd = LastDayOfMonth(periodStart);
                if (periodEnd.GetDateNum() < horizonEnd.GetDateNum()) ++count;
            }
        } else {
            periodEnd.AddMonths(periodMonths);
            periodEnd = DayBefore(periodEnd);
        }
        visit(TPeriod(periodStart, periodEnd), PeriodCaption(columnPeriod, number, periodStart, periodEnd));

        if (columnPeriod == kPeriodWeek) {
            TDateRec next = periodStart;
            next.AddWeeks(0, 1);
            const bool split = next.Month() != periodStart.Month() && next.GetDay() != 1;
            periodStart = split ? TDateRec::FromDMY(1, next.Month(), next.Year()) : next;
            if (!split) ++number;
        } else {
            periodStart.AddMonths(periodMonths);
            ++number;
        }
    }
    return true;
}

}  // namespace velta::budget
