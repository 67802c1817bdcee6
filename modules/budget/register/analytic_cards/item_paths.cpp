// An item's ancestors through the loaded levels: the ancestor on a level, the path as a text, and
// the path shown in the item editor.
#include <deque>

#include "card_engine.h"
#include "item_editor.h"

namespace velta::budget::analytic_cards {
namespace {

constexpr const char* kMissingLevel = "<<<Пусто>>>";
constexpr const char* kMissingItem = "<<<Неразобранная>>>";

std::string WithoutLeadingBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// Each receiver's level with its kind and name, its item not chosen.
TAnlStrMap EmptyLevels(const std::vector<TAnlRcvEntry>& receivers) {
    TAnlStrMap levels;
    for (const TAnlRcvEntry& receiver : receivers) levels[receiver.level].Init(receiver.kind, 0, 0, receiver.name, 0);
    return levels;
}

}  // namespace

// Climbs from the deepest loaded level to the top: an item that is found fills its level's entry
// and hands on its owner's number as the next one to find. A number found on no level still opens
// the editor, with nothing chosen.
bool CAnlCrdSimply::Edit(uint64_t rcd) {
    if (rcd == 0) return false;
    TAnlStrMap levels = EmptyLevels(receivers_);
    const LevelMap& cardLevels = LevelInfo();
    bool found = false;
    for (auto level = cardLevels.rbegin(); level != cardLevels.rend(); ++level) {
        const auto item = level->second.find(rcd);
        if (item == level->second.end()) {
            // Levels deeper than the item are passed over, but once the climb has begun, a level
            // without the next owner refuses the edit before the editor opens.
            if (found) return false;
            continue;
        }
        const auto entry = levels.find(item->second.level);
        if (entry == levels.end()) return false;
        // The 64-bit reference is split in halves: 0x100000002 gives low 2 and high 1.
        entry->second.low = static_cast<uint32_t>(item->second.reference);
        entry->second.high = static_cast<uint32_t>(item->second.reference >> 32);
        found = true;
        rcd = item->second.own;
    }
    CXAnlEdt editor(kFirstGridControl, kItemEditorForm);
    // The editor's answer and the levels it hands back are of no use here.
    editor.SetItems(levels, CXAnlEdt::kMarkerMode);
    return true;
}

// Level 0 asks for the item itself. A level that lacks the number is passed over, so unlike in
// Edit a gap does not end the climb; an empty item means no match.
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

// Goes from the deepest level up and puts parts in front, so the text reads from the top down:
// item "02" named "Rent" under "01" gives "01.02.Rent". If the item sits on level 1 of two, level
// 2 leaves both placeholders and level 1 adds its code before them. The result is 0 when no level
// up to numLvl_ is loaded.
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
