// The sums side of the report engine: posting amounts added up per report row, period, account line
// and side, under a 64-bit cell key.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <unordered_map>

namespace velta::budget {

// The kind under which posting amounts are kept; no other kind is ever written.
constexpr uint8_t kPostingSumKind = 2;

// Path key (32 bits), kind (8), period start (16) and account line (8), in this order from the top.
uint64_t ReportCellKey(uint32_t pathKey, uint8_t kind, uint16_t period, uint8_t line);

// One row of the full postings, as the accumulation reads it.
struct PostingRow {
    uint16_t date;       // Srd_Dat
    int64_t amount;      // Prw_Sm, 6 decimals
    int32_t currency;    // Prw_Val
    int64_t rate;        // Prw_ValCur, 8 decimals
    int64_t debitItem;   // Prw_RcdCrdDt, 0 for none
    int64_t creditItem;  // Prw_RcdCrdKt, 0 for none
    uint8_t debitLine;   // sBdj_DbtNpp
    uint8_t creditLine;  // sBdj_KdtNpp
};

// Analytic card item -> the path key of the report row it was mapped onto (0 while unmapped).
using PostingItemPaths = std::unordered_map<int64_t, uint32_t>;
using ReportSums = std::map<uint64_t, int64_t>;
// The period start of a date, 0 when it lies in no column.
using PeriodOfDate = std::function<uint16_t(uint16_t date)>;

// Adds every posting into the sums: once on the debit cell of its debit item, once on the credit cell
// of its credit item, each side only when its item is among the posting items. A posting in another
// currency than the structure's counts at its amount times its rate; one in the structure's own
// currency at its amount.
void AccumulatePostings(std::span<const PostingRow> postings, const PostingItemPaths& items, int32_t structureCurrency,
                        const PeriodOfDate& periodOf, ReportSums& sums);

}  // namespace velta::budget
