// The walks that rebuild a budget's sums when its tree changes shape: after a change of the level
// order the window's sums are moved onto the keys of the new order in a fresh data model, every upper
// line made the total of its children and the hidden elements derived anew; the re-keying copies the
// plan sums kept under a shortened key onto the full key of each path.
#pragma once

#include <array>
#include <cstdint>
#include <deque>

#include "budget_data.h"
#include "full_tree.h"
#include "prescan_visitors.h"

namespace velta::budget {

// Per tree level: the id chain and the kind of the element visited at that level.
using ChainArray = std::array<std::deque<uint32_t>, kPrescanLevels>;
using KindArray = std::array<int32_t, kPrescanLevels>;

// Sets the ancestry key of the depth and keeps the element's chain and kind under the tree level
// shown at that depth.
class CCrcStrPreScanP final : public CCrcPrescanBase {
public:
    CCrcStrPreScanP(LevelArray& keys, ChainArray& chains, KindArray& kinds, const FT::CFullTree& tree)
        : keys_(keys), chains_(chains), kinds_(kinds), tree_(tree) {}
    void Visit(uint8_t level, const TFullBdjRec& record) override;

private:
    LevelArray& keys_;
    ChainArray& chains_;
    KindArray& kinds_;
    const FT::CFullTree& tree_;
};

// After the walk returns from an element: at the deepest depth, the sums the source holds under the
// combination's key in tree order go to its key in display order in the target, into its parent line
// (kind 2 subtracting) and the total line; at an upper depth the element's line is added into its
// parent's. Balance columns of the target and plan and fact columns of the source are moved.
class CCrcStrPreScan final : public CCrcPrescanBase {
public:
    CCrcStrPreScan(const LevelArray& keys, const ChainArray& chains, TBdjData& target, TBdjData& source,
                   const FT::CFullTree& tree)
        : keys_(keys), chains_(chains), target_(target), source_(source), tree_(tree) {}
    void Visit(uint8_t level, const TFullBdjRec& record) override;

private:
    void MoveLeaf(uint8_t level, const TFullBdjRec& record);
    void AddIntoParent(uint8_t level);

    const LevelArray& keys_;
    const ChainArray& chains_;
    TBdjData& target_;
    TBdjData& source_;
    const FT::CFullTree& tree_;
};

// The rebuild after a change of the level order: `target` has taken over the source's set-up
// (TBdjData::CopySetup); the tree's linker was saved before the order changed. Moves the sums and
// derives the hidden elements in one walk.
void RebuildAfterReorder(FT::CFullTree& tree, TBdjData& target, TBdjData& source);
// The same walk over the tree's current order and filter, the hidden elements left as they are.
void RelinkSums(FT::CFullTree& tree, TBdjData& target, TBdjData& source);

}  // namespace velta::budget
