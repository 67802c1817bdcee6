/*
 * Turns a period set-up into captioned periods and supplies the words and fact sources that name
 * the columns. ForEachPeriod takes the periods from LayOutPeriods, composes a caption for each and
 * hands both to the visitor, which decides what to make of them. The words come from two constant
 * tables chosen by the system language, the fact sources from a query on the structure.
 */
#include "period_layout.h"

#include "Quilmar_statements.h"
#include "budget_data.h"
#include "budget_periods.h"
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

// The entries are positional and must keep the order of PeriodWords. Their spaces matter, since
// captions are joined without a separator: "Январь" and " План" give "Январь План", and the
// deviation word ends in a space because the source's name follows it.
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

// The caption of a period before the column's own word: the year, the month's name, or the period's
// number and the word; weeks add their first and last day.
std::string PeriodCaption(int32_t code, int32_t number, TDateRec start, TDateRec end) {
    const PeriodWords& words = UserPeriodWords();
    switch (code) {
        case kPeriodYear:
            // The year is taken from the start date, not from the period's number: a start in 2024
            // gives "2024 Год".
            return std::to_string(start.Year()) + " " + words.year;
        case kPeriodMonth:
            // Month numbers count from 1 and the table from 0, so 3 picks "Март"; a number outside
            // 1 to 12 gives an empty caption.
            return number >= 1 && number <= 12 ? words.months[static_cast<size_t>(number - 1)] : "";
        case kPeriodQuarter:
            return std::to_string(number) + " " + words.quarter;
        case kPeriodHalfYear:
            return std::to_string(number) + " " + words.halfYear;
        // Any code not named above is captioned as a week.
        default:
            return std::to_string(number) + " " + words.week + " " + MonthCol::Caption(start, kMonthNameForm) + ":" +
                   MonthCol::Caption(end, kMonthNameForm);
    }
}

}  // namespace

// Every language other than Ukrainian gets the Russian words. The reference is to a constant
// table, so callers may keep it.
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
    // The holders differ in type; the casts to their common base let one list carry them.
    for (FieldHolder* field :
         {static_cast<FieldHolder*>(&number), static_cast<FieldHolder*>(&name), static_cast<FieldHolder*>(&hide)})
        query.Fields().Add(field->GetFD());
    std::vector<FactSource> sources;
    // A failed statement and a structure without sources both give an empty list.
    if (query.Prepare(kSources.name, kSources.text, 1) == 0 || query.Execute() == 0) return sources;
    rt::XTop(query.DataSet());
    while (rt::XNext(query.DataSet()) != 0)
        sources.push_back({FldRef_GetShort(FldRef{&number}), name.ValueStr(), FldRef_GetByte(FldRef{&hide})});
    return sources;
}

// Only horizonEnd is used from the layout, so 0 is passed for the column period.
TDateRec HorizonEnd(int32_t horizon, uint16_t startDate) { return LayOutPeriods(horizon, 0, startDate).horizonEnd; }

bool ForEachPeriod(int32_t horizon, int32_t columnPeriod, uint16_t startDate, const PeriodVisitor& visit) {
    // The comparison relies on period codes growing with the length of the period. Equal codes
    // pass, as with a year shown in one yearly column.
    if (horizon == 0 || columnPeriod == 0 || columnPeriod > horizon) return false;
    for (const auto& [period, number] : LayOutPeriods(horizon, columnPeriod, startDate).periods)
        visit(period, PeriodCaption(columnPeriod, number, period.start, period.end));
    return true;
}

}  // namespace velta::budget
