/*
 * Turns the levels into ranges, walks every combination of them with visitors, and makes the link
 * and rebuild predicates from the linker's state. The recursion goes through a lower range again
 * under each element above it: ranges of 2 and 3 elements give 2 visits at depth 0 and 6 at depth
 * 1 for each visitor of a chain.
 */
#include "full_tree.h"
#include "prescan_visitors.h"

namespace velta::budget::FT {

CFullTree::Slice CFullTree::FullSlice() const {
    Slice slice;
    for (std::size_t level = 0; level < levelCount_; ++level)
        slice.emplace_back(levels_[level].begin(), levels_[level].end());
    return slice;
}

CFullTree::Slice CFullTree::DisplaySlice() const {
    Slice slice;
    for (std::size_t depth = 0; depth < levelCount_; ++depth) {
        const auto level = LevelOfDepth(depth);
        if (!level) break;
        slice.emplace_back(levels_[*level].begin(), levels_[*level].end());
    }
    return slice;
}

void CFullTree::WalkSlicePrePost(const VisitorChain& pre, const VisitorChain& post, const Slice& slice,
                                 std::size_t level) const {
    if (level >= slice.size()) return;
    const auto depth = static_cast<uint8_t>(level);
    // An empty range stops the descent here, so the levels below it get no visits even if they
    // hold elements.
    for (auto element = slice[level].first; element != slice[level].second; ++element) {
        for (CCrcPrescanBase* visitor : pre) visitor->Visit(depth, element->second);
        WalkSlicePrePost(pre, post, slice, level + 1);
        for (CCrcPrescanBase* visitor : post) visitor->Visit(depth, element->second);
    }
}

CBdjFTreeLinker::CPredicate CFullTree::MakeLinkPredicate() const {
    CPredicate predicate(linkRules_);
    predicate.SetTree(this);
    return predicate;
}

std::optional<CBdjFTreeLinker::CRebuildPredicate> CFullTree::MakeRebuildPredicate() {
    if (snapshots_.empty()) return std::nullopt;
    const LinkerSnapshot& saved = snapshots_.back();
    return CRebuildPredicate(*this, saved.levelOrder, saved.hidden);
}

}  // namespace velta::budget::FT
