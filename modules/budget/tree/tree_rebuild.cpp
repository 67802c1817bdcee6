/*
 * Moves sums between two data models in a single tree walk, reading the source by tree-order keys
 * and writing the target by display-order keys. On the way down the key visitor records the key,
 * chain and kind of the element; on the way back the mover reads keys and chains, writes the
 * deepest lines and adds upper lines into their parents. The shared arrays hold the current path
 * alone, so a level has to be visited before the levels under it.
 */
#include "tree_rebuild.h"

#include <optional>

namespace velta::budget {

namespace {

constexpr int32_t kNegativeKind = 2;
constexpr uint8_t kTotalRow = 0;

int32_t PutOf(int32_t kind) { return kind == kNegativeKind ? kCellSub : kCellAdd; }

}  // namespace

void CCrcStrPreScanP::Visit(uint8_t level, const TFullBdjRec& record) {
    keys_[level] = AncestryKey(level == 0 ? 0 : keys_[level - 1], record.ancestry);
    const auto treeLevel = tree_.LevelOfDepth(level);
    if (!treeLevel) return;
    chains_[*treeLevel] = record.ancestry;
    kinds_[*treeLevel] = record.kind;
}

void CCrcStrPreScan::Visit(uint8_t level, const TFullBdjRec& record) {
    // Depth 0 of a deeper tree needs neither branch: it has no parent, and the total line has its
    // amounts from the deepest level already.
    if (level + 1U == tree_.LevelCount())
        MoveLeaf(level, record);
    else if (level > 0)
        AddIntoParent(level);
}

void CCrcStrPreScan::MoveLeaf(uint8_t level, const TFullBdjRec& record) {
    uint32_t treeOrderKey = 0;
    for (std::size_t treeLevel = 0; treeLevel <= level; ++treeLevel) {
        // A combination the level filter hides adds nothing to the filtered view's sums.
        if (!chains_[treeLevel].empty() && !tree_.PassesLevelFilter(treeLevel, chains_[treeLevel].front())) return;
        // Folded anew from the chains because the display order may differ: levels shown as 1, 0
        // are still folded 0, 1 here, as the source's keys were.
        treeOrderKey = AncestryKey(treeOrderKey, chains_[treeLevel]);
    }
    if (!source_.HasKey(treeOrderKey)) return;
    const int32_t put = PutOf(record.kind);
    for (uint32_t column = TBdjData::kFirstColumnId; column < target_.ColIdEnd(); ++column) {
        const int32_t sourceKind = source_.First().GetColumnKind(column);
        if (target_.First().GetColumnKind(column) != kColumnBalance && sourceKind != kColumnPlan &&
            sourceKind != kColumnFact)
            continue;
        const int64_t amount = source_.GetSum1(column, treeOrderKey);
        if (amount == 0) continue;
        // The line itself keeps the plain amount and the sign goes in once, on the way up: 300 of
        // kind 2 stays 300 here, counts as -300 in the parent and the total, and AddIntoParent
        // then passes the parent's sum on with a plain add.
        target_.AddSum(column, keys_[level], amount, kCellSet);
        if (level > 0) {
            target_.AddSum(column, keys_[level - 1], amount, put);
            target_.AddLeafKeyLocked(keys_[level - 1]);
        }
        target_.AddSumLocked(column, amount, put, kTotalRow);
    }
}

void CCrcStrPreScan::AddIntoParent(uint8_t level) {
    if (!target_.HasKey(keys_[level])) return;
    for (uint32_t column = TBdjData::kFirstColumnId; column < target_.ColIdEnd(); ++column) {
        const int64_t amount = target_.GetSum1(column, keys_[level]);
        if (amount == 0) continue;
        target_.AddSum(column, keys_[level - 1], amount, kCellAdd);
        target_.AddLeafKeyLocked(keys_[level - 1]);
    }
}

namespace {

void Relink(FT::CFullTree& tree, TBdjData& target, TBdjData& source, bool rederiveHidden) {
    LevelArray ids{};
    LevelArray keys{};
    ChainArray chains;
    KindArray kinds{};
    CRcdForm idForm(ids);
    CCrcStrPreScanP keyForm(keys, chains, kinds, tree);
    CCrcStrPreScan mover(keys, chains, target, source, tree);
    std::optional<CBdjFTreeLinker::CRebuildPredicate> hiding =
        rederiveHidden ? tree.MakeRebuildPredicate() : std::nullopt;
    FT::CFullTree::VisitorChain post;
    if (hiding) {
        hiding->SetIds(&ids);
        // The list holds bare pointers, so the predicate, the mover and the arrays they use must
        // stay alive until the traversal returns.
        post.push_back(&*hiding);
    }
    post.push_back(&mover);
    tree.TraversePrePost({&idForm, &keyForm}, post);
}

}  // namespace

void RebuildAfterReorder(FT::CFullTree& tree, TBdjData& target, TBdjData& source) {
    Relink(tree, target, source, true);
}

void RelinkSums(FT::CFullTree& tree, TBdjData& target, TBdjData& source) { Relink(tree, target, source, false); }

}  // namespace velta::budget
