// Searching the loaded items of the current card for a pattern of "*"-separated words, level by
// level from a start level, one hit a call.
#include <algorithm>
#include <string_view>

#include "card_engine.h"
#include "velta/abi/letter_case.h"

namespace velta::budget::analytic_cards {
namespace {

constexpr int32_t kCodeField = 1;
constexpr int32_t kByCodeOrder = 1;
constexpr char kSeparator = '*';

// A run of "*" separates like one; the caller's pattern loses the extra ones. A pattern without a
// "*" after its first character is one word.
std::vector<std::string> SplitWords(std::string& pattern) {
    const size_t first = pattern.find(kSeparator);
    if (first == std::string::npos || first == 0) return {pattern};
    for (size_t pos = first; pos != std::string::npos; pos = pattern.find(kSeparator, pos + 1)) {
        const size_t runEnd = pattern.find_first_not_of(kSeparator, pos);
        pattern.erase(pos + 1, (runEnd == std::string::npos ? pattern.size() : runEnd) - pos - 1);
    }
    std::vector<std::string> words;
    size_t start = 0;
    for (size_t pos = first; pos != std::string::npos; pos = pattern.find(kSeparator, start)) {
        words.push_back(pattern.substr(start, pos - start));
        start = pos + 1;
    }
    words.push_back(pattern.substr(start));
    return words;
}

// How many items ahead the scan asks for the texts it will match; records and text entries twice as
// far, so that the texts' addresses are at hand by then.
constexpr size_t kPrefetchDistance = 8;

// The look-ups a few items on then find records and texts in the processor's cache, not in memory.
void PrefetchAhead(const TSearchState& search) {
    const std::vector<TScanEntry>& items = search.levelItems;
    if (const size_t far = search.item + 2 * kPrefetchDistance; far < items.size()) {
        __builtin_prefetch(items[far].record);
        __builtin_prefetch(items[far].texts);
    }
    if (const size_t near = search.item + kPrefetchDistance; near < items.size())
        XAnlTextEntry_Prefetch(items[near].texts, search.field == kCodeField);
}

std::string_view WithoutLeadingBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

}  // namespace

TAnlHit CAnlCrdSimply::FindFirst(std::string& pattern, int32_t field, uint8_t levelFilter, uint8_t caseSensitive) {
    if (levelFilter > numLvl_) return {};
    search_.words.clear();
    search_.active = 0;
    search_.levelFilter = levelFilter;
    search_.field = field;
    search_.words = SplitWords(pattern);
    if (caseSensitive == 0)
        for (std::string& word : search_.words) word = letters::UpperText(word);
    search_.active = search_.words.empty() ? 0 : 1;
    if (search_.active != 0 && !EnterLevel(levelFilter == 0 ? 1 : levelFilter)) search_.active = 0;
    search_.firstChild = 0;
    const auto root = nodes_.find(0);
    if (root != nodes_.end()) {
        const auto& children = orderMode_ == kByCodeOrder ? root->second.byCode : root->second.byName;
        if (!children.empty()) search_.firstChild = children.begin()->second.rcd;
    }
    search_.caseSensitive = caseSensitive;
    return FindNext(true);
}

// The scan's place at the first item of the level; false when the card has no such level.
bool CAnlCrdSimply::EnterLevel(uint8_t level) {
    const LevelMap& levels = LevelInfo();
    const auto found = levels.find(level);
    if (found == levels.end()) return false;
    search_.level = level;
    search_.levelItems.clear();
    search_.levelItems.reserve(found->second.size());
    for (const auto& [rcd, item] : found->second) search_.levelItems.push_back({rcd, &item, item.textEntry});
    search_.item = 0;
    return true;
}

TAnlHit CAnlCrdSimply::FindNext(bool first) {
    if (search_.active == 0) return {};
    if (!first) ++search_.item;
    const LevelMap& levels = LevelInfo();
    for (;;) {
        const auto level = levels.find(search_.level);
        // Unchanged since the scan entered it, the level's map holds the next number right after the
        // last one: only a number out of step is looked up.
        auto item = level != levels.end() ? level->second.end() : LevelItemMap::const_iterator{};
        for (; level != levels.end() && search_.item < search_.levelItems.size(); ++search_.item) {
            PrefetchAhead(search_);
            const uint64_t rcd = search_.levelItems[search_.item].rcd;
            if (item != level->second.end()) ++item;
            if (item == level->second.end() || item->first != rcd) item = level->second.find(rcd);
            if (item == level->second.end() || !ItemMatches(search_, item->second)) continue;
            if (search_.levelFilter != 0 && search_.levelFilter != item->second.level) break;
            return {item->second.rcd, item->second.level};
        }
        if (level != levels.end() && search_.item < search_.levelItems.size()) break;
        const auto next = levels.upper_bound(search_.level);
        if (next == levels.end()) break;
        EnterLevel(next->first);
    }
    search_.active = 0;
    return {};
}

bool CAnlCrdSimply::ItemMatches(const TSearchState& search, const TXAnlItem& item) {
    const std::string_view stored =
        WithoutLeadingBlanks(search.field == kCodeField ? XAnlKey_Code(item) : XAnlKey_Name(item));
    if (stored.empty()) return false;
    std::string_view text = stored;
    if (search.caseSensitive == 0) {
        // Folded first as far as the first word reaches, where most texts fail, and on only when a
        // later word has something to find.
        std::string& folded = search.folded;
        folded.clear();
        const std::string_view first = search.words.empty() ? std::string_view{} : search.words.front();
        size_t pos = 0;
        while (pos < stored.size() && folded.size() < first.size())
            letters::AppendCodePoint(folded, letters::UpperCodePoint(letters::NextCodePoint(stored, pos)));
        if (!std::string_view(folded).starts_with(first)) return false;
        const bool laterWords = std::any_of(search.words.begin() + (search.words.empty() ? 0 : 1), search.words.end(),
                                            [](const std::string& word) { return !word.empty(); });
        while (laterWords && pos < stored.size())
            letters::AppendCodePoint(folded, letters::UpperCodePoint(letters::NextCodePoint(stored, pos)));
        text = folded;
    }
    size_t pos = 0;
    for (size_t i = 0; i < search.words.size(); ++i) {
        const std::string& word = search.words[i];
        const size_t found = i == 0 ? (text.starts_with(word) ? 0 : std::string_view::npos) : text.find(word, pos);
        if (found == std::string_view::npos) return false;
        pos = found + word.size();
    }
    return true;
}

}  // namespace velta::budget::analytic_cards
