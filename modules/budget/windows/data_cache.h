// The budget data cache: per budget of the module's load, what comparing its plan with its facts
// needs of its header and structure (dates, period set-up, receivers, the cards that fit them, the
// debit and credit schemes, the period list) and the two range maps the fact loader fills. An entry
// is read once and then only checked: it is read anew when the budget's dates or structure in the
// table differ from it, and dropped when the budget's header is saved.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "period.h"
#include "velta/abi/procs/jorval.h"

namespace velta::budget {

struct CacheReceiver {
    int16_t npp;
    uint16_t kind;
    std::string name;
};

// A scheme account's chart record marked with its account line (0 in the scan and export form).
struct SchemeAccount {
    decl::jorval::ChartRecord chart;
    int16_t line;
};

// What one posting brings to a line key: on one side, its period and converted amount by account line,
// or its period and bookmark. The period is the day number of its start: a year holds millions of
// entries, so they stay a few bytes each.
struct CachedFact {
    uint16_t periodStart;
    int16_t line;
    int64_t amount;  // the accounting currency's smallest unit
};
struct CachedPosting {
    uint16_t periodStart;
    int32_t bookmark;
};
// Entries by line key, ordered by key and, within a key, as their postings came (`SortByKey`): a
// multimap's order without a tree node per entry.
template <class Value>
using KeyedEntries = std::vector<std::pair<uint32_t, Value>>;
using CachedFactMap = KeyedEntries<CachedFact>;
using CachedPostingMap = KeyedEntries<CachedPosting>;

template <class Value>
void SortByKey(KeyedEntries<Value>& entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

// The entries of one key, every entry for key 0.
template <class Value>
std::pair<typename KeyedEntries<Value>::const_iterator, typename KeyedEntries<Value>::const_iterator> EntriesOfKey(
    const KeyedEntries<Value>& entries, uint32_t key) {
    if (key == 0) return {entries.begin(), entries.end()};
    return std::equal_range(entries.begin(), entries.end(), std::pair<uint32_t, Value>{key, {}},
                            [](const auto& a, const auto& b) { return a.first < b.first; });
}

struct BdjCacheEntry {
    bool forExport = false;  // read over the scan and export chain's dates, without account lines
    int32_t structure = 0;
    uint16_t storedStart = 0;  // the budget's dates as its row held them when the entry was read
    uint16_t storedEnd = 0;
    TDateRec start;  // the first period's start and the last one's end
    TDateRec end;
    int32_t horizon = 0;
    int32_t columnPeriod = 0;
    std::vector<CacheReceiver> receivers;  // in their order in the structure
    std::set<uint16_t> suitableCards;
    std::map<int32_t, SchemeAccount> debit;
    std::map<int32_t, SchemeAccount> credit;
    std::map<int32_t, SchemeAccount> both;  // accounts of both schemes, with their credit entries
    std::vector<TPeriod> periods;
    CachedFactMap facts;
    CachedPostingMap postings;
};

class BdjDataCache {
public:
    // The budget's entry, its range maps emptied: reused while the budget's row still has the dates and
    // structure it was read with, else read anew. Null, with no entry left, when it cannot be read.
    BdjCacheEntry* Read(int32_t budget);
    // The entry of the scan and export chain, always read anew over the given dates and without account
    // lines; the rest of the cache is emptied first.
    BdjCacheEntry* ReadForExport(int32_t budget, const TDateRec& start, const TDateRec& end);
    BdjCacheEntry* Find(int32_t budget);
    // The budget's header was saved: its entry is read anew next time.
    void Drop(int32_t budget) { entries_.erase(budget); }
    void Clear() { entries_.clear(); }

private:
    BdjCacheEntry* Load(int32_t budget, const TDateRec* start, const TDateRec* end);
    bool StillCurrent(int32_t budget, const BdjCacheEntry& entry) const;

    std::map<int32_t, BdjCacheEntry> entries_;
};

// The module's cache, for the load of the module.
BdjDataCache& TheBdjDataCache();

// A built statement text for an attached debugger.
void DebugText(const std::string& text);

}  // namespace velta::budget
