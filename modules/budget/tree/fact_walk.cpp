/*
 * Walks every combination of the tree's levels in display order and folds two keys down each
 * branch: an ancestry key for the line in the data model and a forward key for finding the claimed
 * facts. Facts are looked up at the deepest level alone. Where some are found, their amounts are
 * posted first and a prescan visitor then handles the record.
 */
#include "fact_walk.h"

namespace velta::budget {

namespace {

constexpr int32_t kNegativeKind = 2;
constexpr uint8_t kTotalRow = 0;

// The facts of a deepest combination into its line and the total line.
void PutFacts(FactWalk& walk, uint32_t key, const std::vector<FactEntry>& facts, int32_t kind) {
    const PrescanInput& input = walk.shared.input;
    for (const FactEntry& entry : facts)
        for (const auto& [line, amount] : entry.amountByLine) {
            const auto column = input.factColumns.find({entry.period, line});
            if (column == input.factColumns.end() || amount == 0) continue;
            walk.data.AddSum(column->second, key, amount, kCellAdd);
            // The line takes the amount as kCellAdd whatever the kind, while the total row takes
            // it as kCellSub for kind 2.
            walk.data.AddSumLocked(column->second, amount, kind == kNegativeKind ? kCellSub : kCellAdd, kTotalRow);
        }
}

}  // namespace

void TraverseWithState(FactWalk& walk, LevelArray keys, LevelArray forwardKeys, std::size_t depth) {
    const auto level = walk.tree.LevelOfDepth(depth);
    if (!level) return;
    const auto at = static_cast<uint8_t>(depth);
    const bool deepest = depth + 1 == walk.tree.LevelCount();
    for (const auto& [ordinal, record] : walk.tree.Level(*level)) {
        keys[at] = AncestryKey(depth == 0 ? 0 : keys[at - 1], record.ancestry);
        forwardKeys[at] = ForwardKey(depth == 0 ? 0 : forwardKeys[at - 1], record.id);
        const std::vector<FactEntry>* facts = deepest ? walk.shared.factClaims.Find(forwardKeys[at]) : nullptr;
        if (facts != nullptr) {
            PutFacts(walk, keys[at], *facts, record.kind);
            CCrcPreScanPrw(walk.tree, keys, forwardKeys, walk.output, walk.shared).Visit(at, record);
        }
        TraverseWithState(walk, keys, forwardKeys, depth + 1);
    }
}

}  // namespace velta::budget
