// The analytic-card engine's records: a card's levels, an item in memory, the card cache's entry,
// a tree node, a listed tree, the id-list accumulator of the loaders, and the engine's exception.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "anl_items.h"

namespace velta::budget::analytic_cards {

// A level of the current card.
struct TAnlRcvEntry {
    uint8_t level = 0;
    uint16_t kind = 0;  // the level's analytic kind
    std::string name;
};

// A text cache entry (level_table.cpp).
struct TXAnlTextEntry;

// An item; its code and name are looked up by (kind, reference) in the text cache.
struct TXAnlItem {
    // The cache entry its texts were put in: a look-up whose kind and reference are the entry's
    // goes straight there. First, so that a scan reads it with the map's link to the next item.
    const TXAnlTextEntry* textEntry = nullptr;
    uint16_t kind = 0;
    uint64_t rcd = 0;
    uint64_t own = 0;
    uint8_t level = 0;
    uint64_t reference = 0;  // XAnl_RcdR in the low 32 bits
    uint32_t pendingDeletion = 0;
    uint8_t spare[4] = {};
    uint8_t deleted = 0;
    uint64_t altReference = 0;
    uint8_t extra = 0;
};

struct TCardCacheEntry {
    uint16_t card = 0;
    std::string name;
    uint8_t numLvl = 0;
    std::vector<TAnlRcvEntry> receivers;  // ascending level
};

// The children of a tree node, by code and by name.
struct TXAnlNode {
    std::multimap<std::string, TXAnlItem> byCode;
    std::multimap<std::string, TXAnlItem> byName;
};

// A level's entry of a path to create: the caller gives the codes and references, InsertCrt writes
// back item numbers, codes and names.
struct TXAnlPathEntry {
    uint64_t rcd = 0;        // 0: none assigned yet
    uint32_t reference = 0;  // the object in the level's receiver dictionary; 0: none
    uint8_t spare[8] = {};
    std::string code;
    std::string name;
};
using TXAnlPath = std::map<uint8_t, TXAnlPathEntry>;  // by level, 1 = top

// A tree listed in display order, with the per-level code filter that chose its items.
struct TXAnlTreeList {
    std::vector<std::string> codes;  // from level 1 down; an empty code does not filter its level
    std::vector<TXAnlItem> items;
    uint8_t numLvl = 0;
    uint16_t card = 0;
    size_t cursor = 0;
};

// Item numbers joined by "," for an IN list.
struct TXAnlIdList {
    std::string text;
    uint8_t notFirst = 0;
    uint32_t count = 0;
};

// One item per level, the deepest last.
using TXAnlIdPath = std::map<uint8_t, uint64_t>;

// A search hit: the item and its level; {0, 0} is none.
struct TAnlHit {
    uint64_t rcd = 0;
    uint8_t level = 0;
    bool operator==(const TAnlHit&) const = default;
};

// An item the search's walk stands on: its number and where its record was; no number: none.
struct TScanPlace {
    uint64_t rcd = 0;
    const TXAnlItem* record = nullptr;
};

// The search over the loaded items: the pattern's words, matched against the code (field 1) or the
// name, and the place the scan has reached. The scan walks the level's map in the map's own order
// and goes on from its last hit while that item, or the one after it, and the map's order are as
// they were; otherwise it walks the level again from its start, passing over the hits it has
// answered, so that loads and deletions between two calls neither leave it on a dropped item nor
// answer a hit twice.
struct TSearchState {
    uint8_t levelFilter = 0;  // 0: every level
    int32_t field = 0;
    std::vector<std::string> words;  // upper case unless the search is case-sensitive
    uint8_t level = 0;
    TScanPlace hit;   // none: the walk stands before the level's first item
    TScanPlace next;  // the item after the hit; none: the level's end
    // The map the places are in, the level table's generation then and the map's bucket count
    // (a rehash reorders the map).
    const std::unordered_map<uint64_t, TXAnlItem>* levelItems = nullptr;
    uint64_t tableGeneration = 0;
    size_t buckets = 0;
    std::unordered_set<uint64_t> levelHits;  // the hits answered on the level
    uint64_t firstChild = 0;                 // the root's first child in display order when the search began
    uint8_t active = 0;
    uint8_t caseSensitive = 0;
    uint64_t lastHit = 0;  // the cache table search's last hit
    // The item's text folded to capitals: one buffer the scan reuses over every item.
    mutable std::string folded;
};

class CAnlEngineException {
public:
    CAnlEngineException(std::string text, int32_t value) : text_(std::move(text)), value_(value) {}
    const std::string& Text() const { return text_; }
    int32_t Value() const { return value_; }

private:
    std::string text_;
    int32_t value_;
};

}  // namespace velta::budget::analytic_cards
