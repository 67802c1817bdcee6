#include "sql/like_pattern.h"

#include <cstdint>
#include <vector>

#include "sql/text_case.h"

namespace velta::sql {
namespace {

std::vector<std::uint32_t> Weights(std::string_view text) {
    std::vector<std::uint32_t> weights;
    for (std::size_t pos = 0; pos < text.size();) {
        weights.push_back(CollationWeight(LowerCodePoint(NextCodePoint(text, pos))));
    }
    return weights;
}

// One element of a compiled pattern: any run (%), or a set of single characters (_ is the
// full set, a literal a set of one).
struct PatternItem {
    bool anyRun = false;
    bool negated = false;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;  // inclusive weight ranges

    bool Accepts(std::uint32_t weight) const {
        bool inSet = false;
        for (const auto& [first, last] : ranges) inSet = inSet || (weight >= first && weight <= last);
        return inSet != negated;
    }
};

PatternItem Single(std::uint32_t weight) { return PatternItem{false, false, {{weight, weight}}}; }

// A bracket set starting at pattern[open]; nullopt when it has no closing bracket, in which case
// the bracket is an ordinary character.
std::optional<PatternItem> ParseSet(const std::vector<std::uint32_t>& pattern, std::size_t open, std::size_t& next) {
    const std::uint32_t close = CollationWeight(U']');
    PatternItem item;
    std::size_t i = open + 1;
    if (i < pattern.size() && pattern[i] == CollationWeight(U'^')) {
        item.negated = true;
        ++i;
    }
    for (; i < pattern.size() && pattern[i] != close; ++i) {
        if (i + 2 < pattern.size() && pattern[i + 1] == CollationWeight(U'-') && pattern[i + 2] != close) {
            item.ranges.emplace_back(pattern[i], pattern[i + 2]);
            i += 2;
        } else {
            item.ranges.emplace_back(pattern[i], pattern[i]);
        }
    }
    if (i >= pattern.size()) return std::nullopt;
    next = i + 1;
    return item;
}

std::vector<PatternItem> Compile(std::string_view patternText, std::optional<char32_t> escape) {
    const std::vector<std::uint32_t> pattern = Weights(patternText);
    // No code point weighs this much, so without an escape character nothing matches it.
    const std::uint32_t escapeWeight = escape ? CollationWeight(LowerCodePoint(*escape)) : UINT32_MAX;
    std::vector<PatternItem> items;
    for (std::size_t i = 0; i < pattern.size();) {
        const std::uint32_t weight = pattern[i];
        if (weight == escapeWeight && i + 1 < pattern.size()) {
            items.push_back(Single(pattern[i + 1]));
            i += 2;
        } else if (weight == CollationWeight(U'%')) {
            if (items.empty() || !items.back().anyRun) items.push_back(PatternItem{true, false, {}});
            ++i;
        } else if (weight == CollationWeight(U'_')) {
            items.push_back(PatternItem{false, true, {}});
            ++i;
        } else if (std::size_t next = 0; weight == CollationWeight(U'[')) {
            if (std::optional<PatternItem> set = ParseSet(pattern, i, next)) {
                items.push_back(std::move(*set));
                i = next;
            } else {
                items.push_back(Single(weight));
                ++i;
            }
        } else {
            items.push_back(Single(weight));
            ++i;
        }
    }
    return items;
}

}  // namespace

bool LikeMatches(std::string_view pattern, std::string_view text, std::optional<char32_t> escape) {
    const std::vector<PatternItem> items = Compile(pattern, escape);
    const std::vector<std::uint32_t> subject = Weights(TrimTrailingBlanks(text));
    // Greedy match with one backtrack point: the last % seen absorbs one more character.
    std::size_t item = 0;
    std::size_t pos = 0;
    std::optional<std::size_t> runItem;
    std::size_t runPos = 0;
    while (pos < subject.size()) {
        if (item < items.size() && items[item].anyRun) {
            runItem = item++;
            runPos = pos;
        } else if (item < items.size() && items[item].Accepts(subject[pos])) {
            ++item;
            ++pos;
        } else if (runItem) {
            item = *runItem + 1;
            pos = ++runPos;
        } else {
            return false;
        }
    }
    while (item < items.size() && items[item].anyRun) ++item;
    return item == items.size();
}

}  // namespace velta::sql
