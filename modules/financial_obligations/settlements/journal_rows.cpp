/*
 * Works out the balances and turnovers of one counterparty in g_journalRow from the two aggregate
 * data sets, which must already be open on index 2. FillJrnCntRow clears the figures, CalcJrnBalIn
 * carries the balance from the first accounting period to the start date, and the days of the
 * period are then added. A balance grows with outgoing amounts and falls with incoming ones.
 */
#include "journal_rows.h"

#include "journal_fields.h"
#include "journal_queries.h"
#include "velta/dates.h"
#include "velta/tables.h"

namespace velta::brasko {
namespace {

constexpr int kDebtDays = 3;  // movements this close to the end date leave JrnAcn_BalDebt alone

// Walks the counterparty's rows of a data set on index 2 (whose first key field is the
// counterparty), calling `row` for each until it answers false.
template <class Row>
void WalkCounterparty(TableDescr* rows, int32_t& key, int32_t counterparty, Row row) {
    // The key is the row's own field, from which the range takes its value, so it is set before
    // the range is switched on.
    key = counterparty;
    rt::XRange(rows, 1, __FILE_NAME__, __LINE__);
    rt::XTop(rows);
    while (rt::XNext(rows) != 0)
        if (!row()) break;
    rt::XRange(rows, 0, __FILE_NAME__, __LINE__);
}

// The day rows of the counterparty from `from` up to `to`, in day order.
template <class Day>
void WalkDays(const JournalRun& run, int32_t counterparty, uint16_t from, uint16_t to, Day day) {
    WalkCounterparty(run.days, g_dayRow.counterparty, counterparty, [&] {
        // Earlier days are passed over, while a later day ends the walk, as the rows are in day
        // order.
        if (g_dayRow.day < from) return true;
        if (g_dayRow.day > to) return false;
        day();
        return true;
    });
}

// A running balance on a movement day moves the debit or credit day and, early enough, the debt.
void MarkDay(const JournalRun& run, uint16_t day, int64_t running) {
    JournalRow& row = g_journalRow;
    // A running balance of exactly 0 moves neither day.
    if (running > 0) row.datDt = day;
    if (running < 0) row.datKt = day;
    // With an end date of day 100, movements up to day 97 set the debt and those of days 98 to 100
    // leave it.
    if (day <= rt::XDateAdd(run.end, -kDebtDays)) row.balDebt = running;
}

int64_t Converted(RowUse use, int64_t amount, int64_t rate) {
    // An amount of 100 at a journal rate of 40 gives 100 × 1 ÷ 40 = 2.5.
    return use == RowUse::kConverted ? CalcSmByCurs(amount, g_conversionRates.national, rate) : amount;
}

}  // namespace

void ConvJrnSmToJrnCur(const JournalCurrency& currency, const DayTargets& targets) {
    const RowUse use = CurrencyUse(currency.journal, currency.national, g_dayRow.currency, g_dayRow.kind);
    if (use == RowUse::kSkipped) return;
    g_conversionRates.national = kRateOne;
    // Read for the day of the row, so movements of different days are converted at different
    // rates.
    const int64_t rate = use == RowUse::kConverted ? ReadJournalRate(currency, g_dayRow.day) : kRateOne;
    const int decimals = currency.nationalDecimals;
    // The converted amount is added unrounded and is rounded when the next row is added: with 2
    // decimals, 100 at a rate of 30 adds 3.333333, which becomes 3.33 at the next addition.
    const auto add = [&](int64_t* target, int64_t amount) {
        if (target == nullptr) return;
        *target = RoundSum(*target, decimals) + Converted(use, RoundSum(amount, decimals), rate);
    };
    add(targets.incoming, g_dayRow.incoming);
    add(targets.outgoing, g_dayRow.outgoing);
    add(targets.shipped, g_dayRow.shipped);
    add(targets.paid, g_dayRow.paid);
}

// Adds to `opening`, so the caller sets it to 0 first. One rate serves all the rows, that of the
// day before `date`, since the balance is the one at the start of that date.
void SumJrnBalIn(const JournalRun& run, int32_t counterparty, uint16_t date, int64_t& opening) {
    const JournalCurrency& currency = run.currency;
    g_conversionRates.national = kRateOne;
    // Only a journal in a foreign currency divides by its rate.
    const int64_t rate =
        currency.journal != currency.national ? ReadJournalRate(currency, rt::XDateAdd(date, -1)) : kRateOne;
    WalkCounterparty(run.balances, g_balanceRow.counterparty, counterparty, [&] {
        const RowUse use = CurrencyUse(currency.journal, currency.national, g_balanceRow.currency, g_balanceRow.kind);
        if (use == RowUse::kSkipped) return true;
        opening += Converted(use, g_balanceRow.opening, rate);
        return true;
    });
}

int CalcJrnBalIn(const JournalRun& run, int32_t counterparty) {
    if (run.balances == nullptr || run.days == nullptr) return 0;
    JournalRow& row = g_journalRow;
    const uint16_t first = run.firstPeriod;
    row.balInc = 0;
    SumJrnBalIn(run, counterparty, first, row.balInc);
    // No earlier days have to be added, so the sign of the balance alone sets the debit or credit
    // day.
    if (run.start <= first) {
        if (row.balInc > 0) row.datDt = first;
        if (row.balInc < 0) row.datKt = first;
        return 1;
    }
    const int decimals = run.currency.nationalDecimals;
    // The turnover fields serve here as sums of the days before the start; they are cleared again
    // below so that the period's own turnovers begin at 0.
    row.obrInc = row.obrOut = 0;
    const auto balance = [&] {
        return RoundSum(row.balInc, decimals) + RoundSum(row.obrOut, decimals) - RoundSum(row.obrInc, decimals);
    };
    // Ends the day before the start, because FillJrnCntRow counts the start day itself.
    WalkDays(run, counterparty, first, rt::XDateAdd(run.start, -1), [&] {
        ConvJrnSmToJrnCur(run.currency, {&row.obrInc, &row.obrOut, nullptr, nullptr});
        MarkDay(run, g_dayRow.day, balance());
    });
    row.balInc = balance();
    row.obrInc = row.obrOut = 0;
    return 1;
}

void FillJrnCntRow(const JournalRun& run, int32_t counterparty) {
    JournalRow& row = g_journalRow;
    row.balDebt = row.balInc = row.smInc = row.smOut = row.obrInc = row.obrOut = 0;
    row.datDt = row.datKt = 0;
    CalcJrnBalIn(run, counterparty);
    WalkDays(run, counterparty, run.start, run.end, [&] {
        // Shipped amounts go to smOut and paid ones to smInc, in the order of DayTargets.
        ConvJrnSmToJrnCur(run.currency, {&row.obrInc, &row.obrOut, &row.smOut, &row.smInc});
        MarkDay(run, g_dayRow.day, row.balInc + row.obrOut - row.obrInc);
    });
    row.balOut = row.balInc + row.obrOut - row.obrInc;
    // No movement or opening balance has set the day, so the balance is dated from the first
    // period. A closing balance of 0 counts as debit.
    if (row.balOut >= 0 && row.datDt == 0) row.datDt = run.firstPeriod;
    if (row.balOut < 0 && row.datKt == 0) row.datKt = run.firstPeriod;
}

}  // namespace velta::brasko
