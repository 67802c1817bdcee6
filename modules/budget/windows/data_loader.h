// The loader of a budget's facts, made by a window for one budget: over the budget's cache entry it
// reads the postings on the scheme accounts within the budget's dates, the analytic items they name
// with their ancestors, the receivers of the suitable cards (which key each item path as the tree
// keys its lines) and then the fact sums, converted to the accounting currency, into the entry's range
// maps.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "data_cache.h"

namespace velta::budget {

struct LoadedPosting {
    int16_t debit;
    int16_t credit;
    int64_t debitItem;
    int64_t creditItem;
    uint8_t currency;
    uint8_t rate[6];  // 8 decimals
    int64_t sum;      // 6 decimals
    uint16_t date;    // day number
    int32_t bookmark;
};

struct LoadedItem {
    uint8_t level;
    int64_t owner;
    int32_t element;  // the item's element of its level's dictionary
};

class BudgetDataLoader {
public:
    // Items of a card read by one statement; above it they go in chunks.
    static constexpr size_t kOneStatementItems = 5000;
    static constexpr size_t kChunkItems = 2500;

    explicit BudgetDataLoader(int32_t budget) : budget_(budget) {}

    // Reads or reuses the cache entry of the budget (0: the loader's own); budget 0 with none of its own
    // empties the cache and answers false.
    bool BdjRead(int32_t budget = 0);
    // The scan and export chain's form: the entry read anew over the dates, without account lines.
    bool BdjRead(const TDateRec& start, const TDateRec& end, int32_t budget = 0);

    // Runs the postings, analytic items, card receivers and fact sums loaders, all four whatever they
    // answer, then beeps; true when all four succeeded.
    bool LoadAll();

    // The entries of the line key, every entry for key 0; none without a cache entry.
    std::pair<CachedFactMap::const_iterator, CachedFactMap::const_iterator> FactRange(uint32_t key) const;
    std::pair<CachedPostingMap::const_iterator, CachedPostingMap::const_iterator> PostingRange(uint32_t key) const;

    const BdjCacheEntry* Entry() const { return TheBdjDataCache().Find(budget_); }

private:
    bool LoadPostings();
    bool LoadItems();
    bool LoadCardReceivers();
    bool LoadFactSums();
    // One statement's share of the card's items, read with their ancestors into the card's item map.
    bool ReadItemChains(const char* name, uint16_t card, int32_t levels, std::span<const int64_t> items);
    // The line key of the card's item path; false when the item has none.
    bool LineKeyOf(uint16_t card, int64_t item, uint32_t& key) const;

    int32_t budget_;
    std::map<int32_t, std::vector<LoadedPosting>> debitPostings_;  // by scheme account
    std::map<int32_t, std::vector<LoadedPosting>> creditPostings_;
    std::map<uint16_t, std::set<int64_t>> referenced_;  // card -> items the postings name
    std::map<uint16_t, int32_t> levels_;                // card -> number of levels
    std::map<uint16_t, std::map<int64_t, LoadedItem>> items_;
    std::map<std::pair<uint16_t, int64_t>, uint32_t> lineKeys_;
};

}  // namespace velta::budget
