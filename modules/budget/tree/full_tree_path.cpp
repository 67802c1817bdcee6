/*
 * Reads the open path without moving it, as ancestry keys folded from the first entry to the last
 * or as copies of its records. The readers share one helper that stops at the first entry past its
 * level's elements, so they agree on where the path ends.
 */
#include "full_tree.h"
#include "tree_keys.h"

namespace velta::budget::FT {

std::vector<const TFullBdjRec*> CFullTree::PathRecords() const {
    std::vector<const TFullBdjRec*> records;
    for (const PathEntry& entry : path_) {
        if (AtEnd(entry)) break;
        // These point into the level maps and must not outlive a change of the levels.
        records.push_back(&entry.position->second);
    }
    return records;
}

CFullTree::PathKeys CFullTree::ForEachPath_CollectKeys() const {
    PathKeys keys;
    for (const TFullBdjRec* record : PathRecords()) {
        keys.key = AncestryKey(keys.key, record->ancestry);
        ++keys.count;
        keys.levelKeys.push_back(keys.key);
        keys.lastKind = record->kind;
    }
    return keys;
}

std::pair<uint32_t, uint32_t> CFullTree::PathKey(uint32_t start) const {
    std::pair<uint32_t, uint32_t> key{start, 0};
    for (const TFullBdjRec* record : PathRecords()) {
        key.first = AncestryKey(key.first, record->ancestry);
        ++key.second;
    }
    return key;
}

void CFullTree::ForEachPath_CopyKeys(std::deque<TFullBdjRec>& records) const {
    for (const TFullBdjRec* record : PathRecords()) records.push_back(*record);
}

}  // namespace velta::budget::FT
