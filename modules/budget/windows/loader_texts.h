// The statement texts the budget data loaders build from what they have read: pure functions of their
// lists, so the SQL corpus runs every form.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace velta::budget {

// "RcvSuit": the analytic cards with a receiver of every kind.
std::string SuitableCardsSql(std::span<const uint16_t> kinds);
// "BdjPrw": the postings of state 0 dated within :Srd_DatPer and :Srd_Dat on a debit or credit
// account of the schemes (an empty scheme adds no condition).
std::string SchemePostingsSql(std::span<const int32_t> debit, std::span<const int32_t> credit);
// "AnlLvl": the level counts of the cards.
std::string CardLevelsSql(std::span<const uint16_t> cards);
// "SAnlRcv": the receivers of the cards.
std::string CardReceiversSql(std::span<const uint16_t> cards);
// The items with all their ancestors on a card of `levels` levels: one copy of XAnl per level, each
// the owner of the one before.
std::string ItemChainsSql(int32_t levels, std::span<const int64_t> items);

}  // namespace velta::budget
