/*
 * Makes an ordered tree level out of loaded rows in three steps. Rows are grouped by owner and
 * sorted by code, then walked depth first from owner 0 with an explicit stack, and the elements
 * met get their ancestry and are numbered by code or name. Rows with no chain of owners up to 0
 * are left out.
 */
#include "level_builder.h"

#include <set>

namespace velta::budget {

namespace {

std::deque<uint32_t> Ancestry(const TFullBdjRec& element, const std::map<uint32_t, uint32_t>& groupOwners) {
    std::deque<uint32_t> chain{element.id};
    std::set<uint32_t> met;
    // Element 7 in group 3, itself in group 1, gives {7, 3, 1}; a repeated owner fails the insert
    // and ends the chain.
    for (uint32_t owner = element.owner; owner != 0 && met.insert(owner).second;) {
        const auto group = groupOwners.find(owner);
        if (group == groupOwners.end()) break;
        chain.push_back(owner);
        owner = group->second;
    }
    return chain;
}

}  // namespace

FT::LevelMap BuildLevel(const LevelRecords& level, bool byName) {
    // A multimap keeps rows of equal code in fetch order.
    std::map<uint64_t, std::multimap<std::string, size_t>> children;
    for (size_t row = 0; row < level.rows.size(); ++row)
        children[level.rows[row].own].emplace(level.rows[row].code, row);

    std::vector<size_t> pending;
    const auto pushChildren = [&](uint64_t owner) {
        const auto found = children.find(owner);
        if (found == children.end()) return;
        // The stack gives back the last push first, so children go on in reverse to come off in
        // code order.
        for (auto child = found->second.rbegin(); child != found->second.rend(); ++child)
            pending.push_back(child->second);
    };
    // A node is opened once, so parent links that loop back end the walk.
    std::set<uint64_t> opened{0};
    pushChildren(0);
    std::multimap<std::string, TFullBdjRec> ordered;
    while (!pending.empty()) {
        const TTreeItemRec& row = level.rows[pending.back()];
        pending.pop_back();
        // Rows without a record are not placed in the level, but their children are still opened
        // below.
        if (row.record) {
            TFullBdjRec element = *row.record;
            element.ancestry = Ancestry(element, level.groupOwners);
            const std::string key = byName ? element.name : element.code;
            ordered.emplace(key, std::move(element));
        }
        if (opened.insert(row.rcd).second) pushChildren(row.rcd);
    }

    FT::LevelMap result;
    uint32_t ordinal = 0;
    for (auto& [key, element] : ordered) result.emplace(ordinal++, std::move(element));
    return result;
}

}  // namespace velta::budget
