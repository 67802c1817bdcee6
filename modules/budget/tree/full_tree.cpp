/*
 * Keeps the levels and the open path of the budget tree, and answers which element is current and
 * whether it is hidden. A display depth becomes a level through the level order; opening a level
 * first cuts the path back to the parent entries, and the readers then look at the last entry.
 * Entries are iterators into the level maps, so a path holds good only while those maps keep their
 * elements.
 */
#include "full_tree.h"

#include "tree_keys.h"
#include "velta/values.h"

namespace velta::budget::FT {

void CFullTree::Term() {
    path_.clear();
    for (LevelMap& level : levels_) level.clear();
    // Saved paths hold iterators into the cleared maps as well, so they must go together with the
    // levels.
    positionStack_.clear();
    levelCount_ = 0;
}

bool CFullTree::AddLevel(const LevelMap& level) {
    if (levelCount_ >= kMaxLevels) return false;
    levels_[levelCount_++] = level;
    return true;
}

std::optional<std::size_t> CFullTree::LevelOfDepth(std::size_t depth) const {
    std::size_t level = depth;
    // Without an order, depth and level are the same number. With the order {2, 0}, depth 0 shows
    // level 2 and depth 2 has no level.
    if (!levelOrder_.empty()) {
        if (depth >= levelOrder_.size()) return std::nullopt;
        level = levelOrder_[depth];
    }
    if (level >= levelCount_) return std::nullopt;
    return level;
}

void CFullTree::KeepEntries(std::size_t count) {
    while (path_.size() > count) path_.pop_back();
}

bool CFullTree::OpenLevel(std::size_t depth) {
    if (levelCount_ == 0 || depth == 0) return false;
    // With three entries open, depth 2 keeps one entry and adds the new one after it. If the level
    // is missing or empty, the path stays cut.
    KeepEntries(depth - 1);
    const auto level = LevelOfDepth(depth - 1);
    if (!level || levels_[*level].empty()) return false;
    path_.push_back(PathEntry{*level, levels_[*level].begin()});
    return true;
}

bool CFullTree::OpenLevelAtEnd(std::size_t depth) {
    if (depth == 0) return true;
    KeepEntries(depth - 1);
    const auto level = LevelOfDepth(depth - 1);
    if (level && !levels_[*level].empty()) path_.push_back(PathEntry{*level, std::prev(levels_[*level].end())});
    return true;
}

const TFullBdjRec& CFullTree::CurrentRecord() const {
    if (path_.empty() || AtEnd(path_.back())) throw NoRec{};
    return path_.back().position->second;
}

void CFullTree::GetCurrentCdNm(MeroFD* code, MeroFD* name) const {
    if (path_.empty() || AtEnd(path_.back())) {
        rt::XClearFld(code);
        rt::XClearFld(name);
        return;
    }
    const TFullBdjRec& record = path_.back().position->second;
    rt::XSetFldText(code, record.code.c_str());
    rt::XSetFldText(name, record.name.c_str());
}

void CFullTree::MarkExcluded(uint32_t prefixKey, uint32_t id, bool flag) { hidden_[prefixKey].Bit(id).Assign(flag); }

std::optional<std::vector<uint32_t>> CFullTree::PathIds(const Path& path) const {
    std::vector<uint32_t> ids;
    ids.reserve(path.size());
    for (const PathEntry& entry : path) {
        if (AtEnd(entry)) return std::nullopt;
        ids.push_back(entry.position->second.id);
    }
    return ids;
}

bool CFullTree::IsExcluded(const Path& path) const {
    if (path.empty() || AtEnd(path.back())) return false;
    const uint32_t id = path.back().position->second.id;
    if (!PassesLevelFilter(path.back().level, id)) return true;
    if (hidden_.empty()) return false;
    // For the path ids {5, 9} this looks under the prefix key of {5} for id 9, so an element can
    // be hidden under one parent and shown under another.
    const auto ids = PathIds(Path(path.begin(), std::prev(path.end())));
    if (!ids) return false;
    const auto hidden = hidden_.find(PrefixKey(*ids));
    return hidden != hidden_.end() && hidden->second.Test(id);
}

}  // namespace velta::budget::FT
