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

void PrescanCollector::Process(const std::vector<CPrescanItem>& items) {
    if (levels_ == 0) return;
    for (const CPrescanItem& item : items) item.forbidden ? ProcessForbidden(item) : ProcessSum(item);
}

void PrescanCollector::ProcessForbidden(const CPrescanItem& item) {
    const uint32_t deepest = levels_ - 1;
    tree_.MarkExcluded(PrefixOf(item, deepest), item.ids[deepest], true);
    for (uint32_t depth = 0; depth < deepest; ++depth)
        upper_[depth][PrefixOf(item, depth)].forbidden.insert(item.ids[depth]);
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
    for (uint32_t depth = 0; depth < deepest; ++depth)
        upper_[depth][PrefixOf(item, depth)].present.insert(item.ids[depth]);
}

void PrescanCollector::Finish() {
    for (const auto& level : upper_)
        for (const auto& [key, ids] : level)
            for (const uint32_t id : ids.forbidden)
                if (!ids.present.contains(id)) tree_.MarkExcluded(key, id, true);
}

}  // namespace velta::budget
