// The journal's currency rules. A balance or day row counts for the journal currency C (national
// currency N) as follows: for C = N every row but a foreign currency's own amounts; for C != N the
// rows in C's own amounts, the rows in N and the national equivalents of other currencies, never
// C's own equivalent nor another currency's own amounts. Where C != N an amount counted from a
// row not in C is national and is divided by C's rate.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::brasko {

constexpr int64_t kRateOne = 100000000;  // a rate of 1 at 8 decimals

enum class RowUse { kSkipped, kAsIs, kConverted };

// kind: AccPlt_TpVal, 0 own amounts, 1 national equivalents.
RowUse CurrencyUse(uint8_t journal, uint8_t national, uint8_t rowCurrency, uint8_t kind);

// A 6-decimal sum rounded to `decimals` (halves away from zero), still with 6 decimals.
int64_t RoundSum(int64_t sum, int decimals);

// CalcSmByCurs: amount (6 decimals) × multiplier ÷ divisor (rates of 8 decimals), halves away
// from zero; 0 when the divisor is 0. std::overflow_error past the 64-bit range.
int64_t CalcSmByCurs(int64_t amount, int64_t multiplier, int64_t divisor);

// The journal currency of a build and how its amounts are rounded.
struct JournalCurrency {
    uint8_t journal;
    uint8_t national;
    int nationalDecimals;
    int16_t quotationType;
};

// fdValCur := the journal currency's rate on the day (DEZORAV f_GetCurs_), 1 when none is found.
int64_t ReadJournalRate(const JournalCurrency& currency, uint16_t day);

}  // namespace velta::brasko
