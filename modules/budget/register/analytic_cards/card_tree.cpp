// The item tree of the current card: Nodes built from the level table, optionally kept to the
// chains that match a code per level, listed in display order; and the card's code index.
#include <map>
#include <new>

#include "card_engine.h"

namespace velta::budget::analytic_cards {
namespace {

constexpr int32_t kByCodeOrder = 1;
// Levels are numbered by a byte, so a sound tree is never deeper; a cycle in the owners stops here.
constexpr size_t kDeepestTree = 255;

// An alternative reference, when set, stands in for the plain one: with altReference 7 and
// reference 3 the key is 7, with altReference 0 it is 3.
uint64_t MatchingKey(const TXAnlItem& item) { return item.altReference != 0 ? item.altReference : item.reference; }

bool HasChildLike(TXAnlNode& node, const TXAnlItem& item) { return FindChildLike(node, item) != node.byCode.end(); }

// codes[0] belongs to level 1, so {"", "12"} becomes {2: "12"}: an empty string puts no condition
// on its level. A null list, or one of empty strings only, gives an empty filter, which BuildNodes
// takes as a request for the full tree.
std::map<uint8_t, std::string> CodeFilter(const std::vector<std::string>* codes) {
    std::map<uint8_t, std::string> filter;
    if (codes == nullptr) return filter;
    for (size_t n = 0; n < codes->size() && n < kDeepestTree; ++n)
        if (!(*codes)[n].empty()) filter[static_cast<uint8_t>(n + 1)] = (*codes)[n];
    return filter;
}

}  // namespace

// Each map holds its own copy of the item, so a later change or removal has to be made in both, or
// the two display orders disagree.
void AddChild(TXAnlNode& node, const TXAnlItem& item) {
    node.byCode.emplace(XAnlKey_LookupRec(item, 0), item);
    node.byName.emplace(XAnlKey_LookupText(item, 0), item);
}

std::multimap<std::string, TXAnlItem>::iterator FindChildLike(TXAnlNode& node, const TXAnlItem& item) {
    // Several children may share a code, so the code only narrows the range and MatchingKey picks
    // the child within it.
    const auto [first, last] = node.byCode.equal_range(XAnlKey_LookupRec(item, 0));
    for (auto child = first; child != last; ++child)
        if (MatchingKey(child->second) == MatchingKey(item)) return child;
    return node.byCode.end();
}

size_t CAnlCrdSimply::BuildTree(TXAnlTreeList& list) {
    try {
        if (BuildNodes(&list.codes)) CollectChildren(list.items, 0, orderMode_);
    } catch (const std::bad_alloc&) {
        throw CAnlEngineException("Ошибка выделения памяти. Построение дерева аналитики.", 0);
    }
    list.numLvl = numLvl_;
    list.card = card_;
    list.cursor = 0;
    return list.items.size();
}

bool CAnlCrdSimply::BuildNodes(const std::vector<std::string>* codes) {
    nodes_.clear();
    const std::map<uint8_t, std::string> filter = CodeFilter(codes);
    if (!filter.empty()) {
        AddFilteredChains(filter);
        return true;
    }
    try {
        // Nodes are keyed by the owner's number, so the items may come in any order. One whose
        // owner is absent lands in a node that the walk from 0 does not reach.
        for (const auto& [level, items] : LevelInfo())
            for (const auto& [rcd, item] : items) AddChild(nodes_[item.own], item);
    } catch (const std::bad_alloc&) {
        // A half-built tree is dropped together with the card's cache, and the exception goes on;
        // BuildTree turns it into a CAnlEngineException.
        nodes_.clear();
        ResetAnlCache(card_);
        throw;
    }
    return true;
}

// Each deepest item whose chain up to level 1 is loaded and matches the filter adds the chain,
// an item once per node.
void CAnlCrdSimply::AddFilteredChains(const std::map<uint8_t, std::string>& filter) {
    const LevelMap& levels = LevelInfo();
    const auto deepest = levels.find(numLvl_);
    if (deepest == levels.end()) return;
    for (const auto& [rcd, deepestItem] : deepest->second) {
        std::vector<TXAnlItem> chain;
        TXAnlItem current = deepestItem;
        bool complete = true;
        // Climbs by owner number. With numLvl_ 3 and the filter {2: "12"}, a level 3 item passes
        // unchecked, its owner must have exactly the code "12", and the level 1 item closes the
        // chain.
        for (uint8_t level = numLvl_; level != 0; --level) {
            const auto code = filter.find(level);
            if (code != filter.end() && code->second != XAnlKey_LookupRec(current, 0)) {
                complete = false;
                break;
            }
            chain.insert(chain.begin(), current);
            if (level == 1) break;
            const auto above = levels.find(static_cast<uint8_t>(level - 1));
            if (above == levels.end() || !above->second.contains(current.own)) {
                complete = false;
                break;
            }
            current = above->second.at(current.own);
        }
        if (!complete) continue;
        for (const TXAnlItem& item : chain) {
            // Chains share their upper items: 10-11-12 and 10-11-13 both bring 10 and 11, which
            // are added once. A node just created is empty, so the search for a twin is skipped.
            const auto [node, created] = nodes_.try_emplace(item.own);
            if (!created && HasChildLike(node->second, item)) continue;
            AddChild(node->second, item);
        }
    }
}

bool CAnlCrdSimply::CollectChildren(std::vector<TXAnlItem>& list, uint64_t rcd, int32_t mode) {
    CollectFrom(list, rcd, mode, 0);
    return true;
}

// Puts each child directly before its own descendants, so the list reads as an unfolded outline.
// Any mode other than 1 sorts by name.
void CAnlCrdSimply::CollectFrom(std::vector<TXAnlItem>& list, uint64_t rcd, int32_t mode, size_t depth) {
    const auto node = nodes_.find(rcd);
    if (node == nodes_.end() || depth > kDeepestTree) return;
    const auto& children = mode == kByCodeOrder ? node->second.byCode : node->second.byName;
    for (const auto& [text, child] : children) {
        list.push_back(child);
        CollectFrom(list, child.rcd, mode, depth + 1);
    }
}

// Fills the index only for an unfiltered request and while no nodes are built; otherwise it leaves
// the index as it is and still returns true.
bool CAnlCrdSimply::BuildCodeIndex(const std::vector<std::string>* codes) {
    if ((codes != nullptr && !codes->empty()) || !nodes_.empty()) return true;
    CodeIndex& index = LevelItems();
    for (const auto& [level, items] : LevelInfo()) {
        auto& keys = index[level];
        for (const auto& [rcd, item] : items) keys[XAnlCodeKey(XAnlKey_LookupRec(item, 0), item.own)] = rcd;
    }
    return true;
}

}  // namespace velta::budget::analytic_cards
