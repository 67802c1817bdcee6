// The linker part of the budget tree: which elements of two levels may be combined (link rules),
// which elements are hidden under a path prefix, the display order of the levels, a level filter and
// a stack of snapshots to return to after a relink.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "code_bit_set.h"

namespace velta::budget {

// Upper-level element id -> the lower-level ids that may be combined with it.
using ElementRules = std::map<uint32_t, CodeBitSet>;
// Link-rule key -> the rules of that level pair.
using LinkRuleMap = std::map<uint32_t, ElementRules>;
// Prefix key -> the ids hidden at the level below that prefix.
using HiddenElementMap = std::map<uint32_t, CodeBitSet>;

struct LinkerSnapshot {
    std::vector<uint8_t> levelOrder;
    std::vector<uint8_t> inverseLevelOrder;
    LinkRuleMap linkRules;
    HiddenElementMap hidden;
};

class CBdjFTreeLinker {
public:
    // The link-rule test of a prescan walk and the re-derivation of the hidden elements after a
    // change of the level order (prescan_visitors.h).
    class CPredicate;
    class CRebuildPredicate;

    // Pushes a snapshot of the level orders, the link rules and the hidden elements.
    void SaveState();
    // Copies the top snapshot back; it stays on the stack. Nothing when the stack is empty.
    void RestoreState();
    // Copies the top snapshot back and drops it: a save taken only for the while of a change.
    void PopState();
    // Empties the level orders, the link rules and the hidden elements (the filter and stack stay).
    void Reset();
    // (tree level, display depth) pairs; a pair naming a level or depth past their count is left out.
    void SetLevelOrder(const std::map<uint8_t, uint8_t>& levelDepths);
    // (tree level, element id): every other element of such a level counts as hidden; id 0 hides none.
    void SetLevelFilter(std::map<uint8_t, uint64_t> filter) { levelFilter_ = std::move(filter); }
    void ClearLevelFilter() { levelFilter_.clear(); }
    // False when a filter on the tree level names another element than the id.
    bool PassesLevelFilter(std::size_t level, uint32_t id) const {
        const auto filtered = levelFilter_.find(static_cast<uint8_t>(level));
        return filtered == levelFilter_.end() || filtered->second == 0 || filtered->second == id;
    }

    const std::vector<uint8_t>& LevelOrder() const { return levelOrder_; }
    const std::vector<uint8_t>& InverseLevelOrder() const { return inverseLevelOrder_; }
    const LinkRuleMap& LinkRules() const { return linkRules_; }
    const HiddenElementMap& HiddenElements() const { return hidden_; }
    const std::deque<LinkerSnapshot>& Snapshots() const { return snapshots_; }

protected:
    std::vector<uint8_t> levelOrder_;
    std::vector<uint8_t> inverseLevelOrder_;
    std::deque<LinkerSnapshot> snapshots_;
    std::map<uint8_t, uint64_t> levelFilter_;
    LinkRuleMap linkRules_;
    HiddenElementMap hidden_;
};

}  // namespace velta::budget
