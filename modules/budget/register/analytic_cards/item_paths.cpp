// An item's ancestors through the loaded levels: the ancestor on a level, and the path as a text.
#include <deque>

#include "card_engine.h"

namespace velta::budget::analytic_cards {
namespace {

constexpr const char* kMissingLevel = "<<<Пусто>>>";
constexpr const char* kMissingItem = "<<<Неразобранная>>>";

std::string WithoutLeadingBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace

TXAnlItem CAnlCrdSimply::FindAncestor(uint64_t rcd, uint8_t level) {
    const LevelMap& levels = LevelInfo();
    for (auto current = levels.rbegin(); current != levels.rend(); ++current) {
        if (current->first > numLvl_) continue;
        const auto found = current->second.find(rcd);
        if (found == current->second.end()) continue;
        if (level == 0 || level == found->second.level) return found->second;
        rcd = found->second.own;
    }
    return TXAnlItem{};
}

uint64_t CAnlCrdSimply::PathText(std::string& text, uint64_t rcd, int32_t /*mode*/) {
    std::deque<std::string> parts;
    const LevelMap& levels = LevelInfo();
    uint64_t current = rcd;
    for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
        if (level->first > numLvl_) continue;
        const auto found = level->second.find(current);
        if (found != level->second.end()) {
            if (parts.empty()) parts.push_front(XAnlKey_LookupText(found->second, 0));
            parts.push_front(XAnlKey_LookupRec(found->second, 0));
            current = found->second.own;
        } else {
            if (parts.empty()) parts.push_front(kMissingItem);
            parts.push_front(kMissingLevel);
        }
    }
    text.clear();
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i != 0) text += '.';
        text += WithoutLeadingBlanks(parts[i]);
    }
    return text.empty() ? 0 : rcd;
}

}  // namespace velta::budget::analytic_cards
