// Searching the loaded items of the current card for a pattern of "*"-separated words, level by
// level from a start level, one hit a call.
#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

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

// How many links ahead the walk asks for the texts it will match; records' text entries twice as
// far, so that the texts' addresses are at hand by then.
constexpr size_t kPrefetchDistance = 8;

// Walks the level's map from an item on, asking for each item's text entry and text a few links
// before the match reads them: the map's links are followed one after the other, the rest overlaps.
class PrefetchingWalk {
public:
    PrefetchingWalk(const LevelItemMap& items, LevelItemMap::const_iterator from, bool code)
        : end_(items.end()), current_(from), near_(from), far_(from), code_(code) {
        for (size_t n = 0; n < 2 * kPrefetchDistance; ++n) StepFar();
        for (size_t n = 0; n < kPrefetchDistance; ++n) StepNear();
    }
    bool AtEnd() const { return current_ == end_; }
    LevelItemMap::const_iterator Current() const { return current_; }
    void Step() {
        StepFar();
        StepNear();
        ++current_;
    }

private:
    void StepFar() {
        if (far_ == end_) return;
        __builtin_prefetch(far_->second.textEntry);
        ++far_;
    }
    void StepNear() {
        if (near_ == end_) return;
        XAnlTextEntry_Prefetch(near_->second.textEntry, code_);
        ++near_;
    }

    LevelItemMap::const_iterator end_;
    LevelItemMap::const_iterator current_;
    LevelItemMap::const_iterator near_;
    LevelItemMap::const_iterator far_;
    bool code_;
};

// The place's item when it is the record the walk left there.
LevelItemMap::const_iterator Holding(const LevelItemMap& items, const TScanPlace& place) {
    const auto found = items.find(place.rcd);
    return found != items.end() && &found->second == place.record ? found : items.end();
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

// The walk's place before the first item of the level; false when the card has no such level.
bool CAnlCrdSimply::EnterLevel(uint8_t level) {
    if (LevelInfo().count(level) == 0) return false;
    search_.level = level;
    search_.hit = {};
    search_.next = {};
    search_.levelHits.clear();
    return true;
}

// Where the walk goes on in the level's map, and whether it walks the level again from its start.
std::pair<LevelItemMap::const_iterator, bool> CAnlCrdSimply::ResumePoint(const LevelItemMap& items, bool first) const {
    if (search_.hit.rcd == 0) return {items.begin(), false};
    const bool sameOrder = search_.levelItems == &items && search_.tableGeneration == XAnlLvlTable_Generation() &&
                           search_.buckets == items.bucket_count();
    if (sameOrder && first) {
        if (const auto hit = Holding(items, search_.hit); hit != items.end()) return {hit, false};
    }
    if (sameOrder && search_.next.rcd == 0) return {items.end(), false};
    if (sameOrder) {
        if (const auto next = Holding(items, search_.next); next != items.end()) return {next, false};
    }
    return {items.begin(), true};
}

// The level's next match from the walk's place on, which becomes the walk's place; none at the
// level's end.
const TXAnlItem* CAnlCrdSimply::ScanLevel(const LevelItemMap& items, bool first) {
    const auto [from, again] = ResumePoint(items, first);
    for (PrefetchingWalk walk(items, from, search_.field == kCodeField); !walk.AtEnd(); walk.Step()) {
        const auto item = walk.Current();
        if (!ItemMatches(search_, item->second) || (again && search_.levelHits.contains(item->first))) continue;
        const auto next = std::next(item);
        search_.hit = {item->first, &item->second};
        search_.next = next == items.end() ? TScanPlace{} : TScanPlace{next->first, &next->second};
        search_.levelItems = &items;
        search_.tableGeneration = XAnlLvlTable_Generation();
        search_.buckets = items.bucket_count();
        search_.levelHits.insert(item->first);
        return &item->second;
    }
    return nullptr;
}

TAnlHit CAnlCrdSimply::FindNext(bool first) {
    if (search_.active == 0) return {};
    const LevelMap& levels = LevelInfo();
    for (bool resuming = !first;; resuming = false) {
        const auto level = levels.find(search_.level);
        if (level != levels.end()) {
            if (const TXAnlItem* match = ScanLevel(level->second, !resuming)) {
                if (search_.levelFilter != 0 && search_.levelFilter != match->level) break;
                return {match->rcd, match->level};
            }
        }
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
