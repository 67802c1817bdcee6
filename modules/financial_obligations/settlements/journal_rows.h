// One journal row's sums and dates from the balance and day data sets, in the journal currency.
#pragma once

#include <cstdint>

#include "journal_currency.h"
#include "velta/abi/fd.h"

namespace velta::brasko {

struct JournalRun {
    JournalCurrency currency;
    uint16_t start;
    uint16_t end;
    uint16_t firstPeriod;
    TableDescr* balances;  // JrnAcnDt's data set, on index 2
    TableDescr* days;      // JrnAcnCD's data set, on index 2
};

// The current journal row's opening balance, turnovers, shipments, payments, closing balance,
// debit and credit days and JrnAcn_BalDebt for the counterparty.
void FillJrnCntRow(const JournalRun& run, int32_t counterparty);

// The opening balance at the start date into JrnAcn_BalInc; 0 when a data set is missing.
int CalcJrnBalIn(const JournalRun& run, int32_t counterparty);

// The counterparty's balance rows that count, converted where needed, added to `opening`; the rate
// is the journal currency's of the day before `date`.
void SumJrnBalIn(const JournalRun& run, int32_t counterparty, uint16_t date, int64_t& opening);

// The current day row's amounts, when it counts, added to the targets given (each may be null).
struct DayTargets {
    int64_t* incoming;
    int64_t* outgoing;
    int64_t* shipped;
    int64_t* paid;
};
void ConvJrnSmToJrnCur(const JournalCurrency& currency, const DayTargets& targets);

}  // namespace velta::brasko
