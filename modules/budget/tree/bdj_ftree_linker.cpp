/*
 * Saves, restores and clears the level orders, link rules and hidden elements together, so that
 * they stay consistent with each other.
 */
#include "bdj_ftree_linker.h"

namespace velta::budget {

void CBdjFTreeLinker::SaveState() {
    snapshots_.push_back(LinkerSnapshot{levelOrder_, inverseLevelOrder_, linkRules_, hidden_});
}

void CBdjFTreeLinker::RestoreState() {
    if (snapshots_.empty()) return;
    const LinkerSnapshot& top = snapshots_.back();
    levelOrder_ = top.levelOrder;
    inverseLevelOrder_ = top.inverseLevelOrder;
    linkRules_ = top.linkRules;
    hidden_ = top.hidden;
}

void CBdjFTreeLinker::PopState() {
    RestoreState();
    if (!snapshots_.empty()) snapshots_.pop_back();
}

void CBdjFTreeLinker::Reset() {
    levelOrder_.clear();
    inverseLevelOrder_.clear();
    linkRules_.clear();
    hidden_.clear();
}

void CBdjFTreeLinker::SetLevelOrder(const std::map<uint8_t, uint8_t>& levelDepths) {
    // The vectors are inverses: level-to-depth pairs 0-2, 1-0, 2-1 give the level order 1, 2, 0
    // and the inverse 2, 0, 1.
    levelOrder_.assign(levelDepths.size(), 0);
    inverseLevelOrder_.assign(levelDepths.size(), 0);
    for (const auto& [level, depth] : levelDepths) {
        // With three pairs the valid numbers are 0 to 2; a 3 would write past the end.
        if (level >= levelDepths.size() || depth >= levelDepths.size()) continue;
        levelOrder_[depth] = level;
        inverseLevelOrder_[level] = depth;
    }
}

}  // namespace velta::budget
