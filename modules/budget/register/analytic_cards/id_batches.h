// The IN lists of the item loaders and the statement that reads items with their ancestors.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "anl_records.h"

namespace velta::budget::analytic_cards {

// Appends the numbers to the accumulator: "," between them, decimal digits.
void IdJoiner(TXAnlIdList& list, const std::set<uint64_t>& ids);

// The same with ", " between them.
void KeyIdJoiner(TXAnlIdList& list, const std::set<uint64_t>& ids);

// The ids in set order, at most 999 a list when the server kind is 2 and 4999 otherwise.
std::vector<TXAnlIdList> IdBatches(const std::set<uint64_t>& ids, uint32_t serverType);

// Every XAnl row whose number is a listed item or one of its ancestors on a card of that many
// levels, each once, ordered by level.
std::string AncestorStatement(uint8_t levels, const std::string& idList);

// The listed items of the card, with level, owner, reference, code and name, ordered by level.
std::string ConfirmStatement(const std::string& idList);

}  // namespace velta::budget::analytic_cards
