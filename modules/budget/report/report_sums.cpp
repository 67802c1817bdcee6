/*
 * Turns postings into sums per report cell: each amount is converted to the structure's currency,
 * its debit and credit items are looked up among the mapped paths, and the amount is added under a
 * packed key. Item paths must be complete beforehand, as an item with path 0 is summed under path
 * 0.
 */
#include "report_sums.h"

#include "named_stack.h"
#include "sum_arithmetic.h"

namespace velta::budget {

namespace {

constexpr uint8_t kAmountDecimals = 6;
constexpr uint8_t kRateDecimals = 8;

// The posting's amount in the structure's currency, multiplied on a stack of its own.
int64_t PostingAmount(const PostingRow& posting, int32_t structureCurrency) {
    int64_t amount = posting.amount;
    if (posting.currency == structureCurrency) return amount;
    int64_t rate = posting.rate;
    NamedStack stack("MulStack");
    // An amount of 10 (10000000) at a rate of 1.5 (150000000) comes back as 15 (15000000).
    stack.Push({&amount, kAmountDecimals});
    stack.MulBy({&rate, kRateDecimals});
    stack.Pop({&amount, kAmountDecimals});
    return amount;
}

void AddInto(ReportSums& sums, uint64_t key, int64_t amount) {
    const auto [cell, inserted] = sums.try_emplace(key, amount);
    if (inserted) return;
    int64_t add = amount;
    AddSum({&cell->second, kAmountDecimals}, {&add, kAmountDecimals});
}

}  // namespace

uint64_t ReportCellKey(uint32_t pathKey, uint8_t kind, uint16_t period, uint8_t line) {
    return static_cast<uint64_t>(pathKey) << 32 | static_cast<uint64_t>(kind) << 24 |
           static_cast<uint64_t>(period) << 8 | line;
}

void AccumulatePostings(std::span<const PostingRow> postings, const PostingItemPaths& items, int32_t structureCurrency,
                        const PeriodOfDate& periodOf, ReportSums& sums) {
    for (const PostingRow& posting : postings) {
        // A date outside the columns is still summed, under period 0.
        const uint16_t period = periodOf(posting.date);
        const int64_t amount = PostingAmount(posting, structureCurrency);
        const std::pair<int64_t, uint8_t> sides[] = {{posting.debitItem, posting.debitLine},
                                                     {posting.creditItem, posting.creditLine}};
        for (const auto& [item, line] : sides) {
            if (item == 0) continue;
            const auto mapped = items.find(item);
            if (mapped == items.end()) continue;
            AddInto(sums, ReportCellKey(mapped->second, kPostingSumKind, period, line), amount);
        }
    }
}

}  // namespace velta::budget
