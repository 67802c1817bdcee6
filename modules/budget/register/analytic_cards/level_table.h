// The module-wide containers every engine shares: the card cache, the level table of loaded items
// with each card's code index, and the text cache of item codes and names.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "anl_records.h"

namespace velta::budget::analytic_cards {

using LevelItemMap = std::unordered_map<uint64_t, TXAnlItem>;
using LevelMap = std::map<uint8_t, LevelItemMap>;
// Per level: CRC-32 of an item's code folded with its owner -> item number.
using CodeIndex = std::map<uint8_t, std::unordered_map<uint64_t, uint64_t>>;

struct CardLevels {
    LevelMap levels;
    CodeIndex codeIndex;
};

std::map<uint16_t, TCardCacheEntry>& CardCache();

// The card's entry of the level table, created empty when missing.
CardLevels& XAnlLvlTable_Find(uint16_t card);
// Removes the card's entry; card 0 removes all.
void XAnlLvlTable_Erase(uint16_t card);
// Empties the card's levels, keeping its code index.
void XAnlLvlTable_ClearLevels(uint16_t card);
// Counts the removals and emptyings above: a level's map of another generation may stand where an
// erased one stood.
uint64_t XAnlLvlTable_Generation();

// The code index's key: CRC-32 from 0 over the code's characters, continued over the owner's 8
// bytes lowest first, in the low half.
uint64_t XAnlCodeKey(const std::string& code, uint64_t owner);

// Fills the item from kind and reference (other fields cleared) and keeps code and name in the
// text cache under (kind, reference).
void XAnlCacheAdd(TXAnlItem& item, uint16_t kind, uint64_t reference, const std::string& code, const std::string& name);

// The code and the name of the object the item stands for: kind (the item's own when 0) and the
// alternative reference when set, else the reference. Empty texts for an object the cache lacks.
std::string XAnlKey_LookupRec(const TXAnlItem& item, uint16_t kind);
std::string XAnlKey_LookupText(const TXAnlItem& item, uint16_t kind);
// Asks the processor for the entry's code or name ahead of its use.
void XAnlTextEntry_Prefetch(const TXAnlTextEntry* entry, bool code);
// The item's own code and name without a copy: valid until the next look-up.
const std::string& XAnlKey_Code(const TXAnlItem& item);
const std::string& XAnlKey_Name(const TXAnlItem& item);

}  // namespace velta::budget::analytic_cards
