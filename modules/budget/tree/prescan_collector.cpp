/*
 * Merges unpacked records into hidden marks and sums. A forbidden record hides its deepest id at
 * once, a sum goes to the cells of its ancestry keys, and both leave their upper ids in the sets
 * of upper_. Finish compares those sets, so it has to run after the last Process call.
 */
#include "prescan_collector.h"

#include <algorithm>
#include <span>

#include "tree_keys.h"

namespace velta::budget {

namespace {

uint32_t PrefixOf(const CPrescanItem& item, uint32_t depth) {
    return PrefixKey(std::span<const uint32_t>(item.ids.data(), depth));
}

}  // namespace

PrescanCollector::PrescanCollector(FT::CFullTree& tree, PrescanSums& sums)
    : tree_(tree), sums_(sums), levels_(tree.LevelCount()), upper_(levels_ > 0 ? levels_ - 1 : 0) {}

void PrescanCollector::Process(const PackedRecords& records) {
    if (levels_ == 0) return;
    // One item serves the whole batch, so a forbidden record still shows keys, column and amount
    // of an earlier one; ProcessForbidden reads none of them.
    CPrescanItem item;
    for (std::size_t at = 0; at < records.size();) {
        at = UnpackRecord(records, at, item);
        item.forbidden ? ProcessForbidden(item) : ProcessSum(item);
    }
}

void PrescanCollector::ProcessForbidden(const CPrescanItem& item) {
    const uint32_t deepest = levels_ - 1;
    tree_.MarkExcluded(item.prefixKey, item.ids[deepest], true);
    PutUpper(item, true);
}

// With three levels, {4,8,2} after {4,7,9} matches at depth 0 only: 8 goes under the prefix of
// {4}, and 4 is not put again.
void PrescanCollector::PutUpper(const CPrescanItem& item, bool forbidden) {
    const uint32_t deepest = levels_ - 1;
    LastPut& last = forbidden ? lastForbidden_ : lastPresent_;
    uint32_t depth = 0;
    if (last.any)
        while (depth < deepest && last.ids[depth] == item.ids[depth]) ++depth;
    // Until every set has the ids, the last ids are not to be trusted (an insert may throw).
    last.any = false;
    for (; depth < deepest; ++depth) {
        IdSets& sets = upper_[depth][PrefixOf(item, depth)];
        (forbidden ? sets.forbidden : sets.present).insert(item.ids[depth]);
        last.ids[depth] = item.ids[depth];
    }
    last.any = true;
}

void PrescanCollector::ProcessSum(const CPrescanItem& item) {
    const uint32_t deepest = levels_ - 1;
    if (item.amount != 0) {
        // The leaf line always adds; a kind-2 element lowers its upper lines and the total.
        const int32_t put = item.kind == 2 ? kPrescanSubtract : kPrescanAdd;
        sums_.AddSum(item.column, item.keys[deepest], item.amount, kPrescanAdd);
        sums_.AddTotal(item.column, item.amount, put);
        sums_.AddLeafKey(item.keys[deepest]);
        for (uint32_t level = 0; level < deepest; ++level)
            sums_.AddSum(item.column, item.keys[level], item.amount, put);
    }
    // A zero amount changes no sum but still counts as presence, which keeps Finish from hiding
    // these upper ids.
    PutUpper(item, false);
}

void PrescanCollector::Finish() {
    for (const auto& level : upper_)
        for (const auto& [key, ids] : level)
            for (const uint32_t id : ids.forbidden)
                if (!ids.present.contains(id)) tree_.MarkExcluded(key, id, true);
}

}  // namespace velta::budget
