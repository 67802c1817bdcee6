/*
 * Decides how a row's amount enters a journal kept in one currency, and does the rounding and
 * conversion on integers with 6 decimals. Both roundings go through DivideRounded, so they treat
 * halves alike.
 */
#include "journal_currency.h"

#include <stdexcept>

#include "journal_fields.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/proc.h"

namespace velta::brasko {
namespace {

constexpr int kSumDecimals = 6;

// Rounds halves away from zero: 5 / 2 gives 3 and -5 / 2 gives -3. The signs are compared because
// a quotient truncated to 0 has lost its own.
__int128 DivideRounded(__int128 dividend, __int128 divisor) {
    const __int128 quotient = dividend / divisor;
    const __int128 rest = dividend % divisor;
    const __int128 twice = rest < 0 ? -2 * rest : 2 * rest;
    const __int128 magnitude = divisor < 0 ? -divisor : divisor;
    if (twice < magnitude) return quotient;
    return (dividend < 0) != (divisor < 0) ? quotient - 1 : quotient + 1;
}

}  // namespace

// With national currency 1 and journal currency 2, kind 0 takes rows in 2 as they are, converts
// rows in 1 and skips rows in 3. Any other kind converts rows not in 2 and skips those in 2.
RowUse CurrencyUse(uint8_t journal, uint8_t national, uint8_t rowCurrency, uint8_t kind) {
    const bool ownAmounts = kind == 0;
    if (journal == national) return ownAmounts && rowCurrency != national ? RowUse::kSkipped : RowUse::kAsIs;
    if (ownAmounts && rowCurrency == journal) return RowUse::kAsIs;
    if (ownAmounts ? rowCurrency == national : rowCurrency != journal) return RowUse::kConverted;
    return RowUse::kSkipped;
}

int64_t RoundSum(int64_t sum, int decimals) {
    if (decimals >= kSumDecimals || decimals < 0) return sum;
    int64_t unit = 1;
    // For 2 decimals the unit becomes 10000, so 1234567 rounds to 1230000.
    for (int i = decimals; i < kSumDecimals; ++i) unit *= 10;
    return static_cast<int64_t>(DivideRounded(sum, unit) * unit);
}

int64_t CalcSmByCurs(int64_t amount, int64_t multiplier, int64_t divisor) {
    if (divisor == 0) return 0;
    // The product is formed in 128 bits, so only a final result beyond 64 bits throws; BuildJrnCnt
    // catches that.
    const __int128 result = DivideRounded(static_cast<__int128>(amount) * multiplier, divisor);
    if (result > INT64_MAX || result < INT64_MIN) throw std::overflow_error("сумма вне диапазона");
    return static_cast<int64_t>(result);
}

int64_t ReadJournalRate(const JournalCurrency& currency, uint16_t day) {
    static rt::Proxy<decl::dezorav::f_GetCurs_> f_GetCurs_;
    // Otherwise the rate of an earlier call would remain.
    g_conversionRates.journal = kRateOne;  // kept when no rate is found
    f_GetCurs_(&currency.journal, currency.quotationType, day, &g_journalRateField);
    return g_conversionRates.journal;
}

}  // namespace velta::brasko
