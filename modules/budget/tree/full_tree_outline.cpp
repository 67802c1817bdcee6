// The budget tree's answers to the outline: it moves the tree's own path and position stack.
#include <cstring>

#include "full_tree.h"
#include "velta/abi/procs/kavune.h"
#include "velta/outline_key.h"

namespace velta::budget::FT {

using enum decl::kavune::OutlineMessage;

namespace {

namespace kavune = decl::kavune;

constexpr unsigned kIdBytes = sizeof(uint32_t);

}  // namespace

// On the last element the step reaches the end and is taken back, so a refused step leaves the
// path on a real element.
bool CFullTree::StepNext() {
    if (levelCount_ == 0 || path_.empty() || AtEnd(path_.back())) return false;
    PathEntry& last = path_.back();
    if (++last.position != levels_[last.level].end()) return true;
    --last.position;
    return false;
}

// A position at the end of a filled level can step back to its last element, though StepNext
// refuses to move from there. In an empty level begin equals end, so the step is refused.
bool CFullTree::StepPrevious() {
    if (levelCount_ == 0 || path_.empty()) return false;
    PathEntry& last = path_.back();
    if (last.position == levels_[last.level].begin()) return false;
    --last.position;
    return true;
}

// Outline levels count from 1 and display depths from 0, so a node's level number is already the
// depth below it: a node at level 1 asks about depth 1. The answer is the same for all nodes of a
// level, since elements are not divided by parent.
bool CFullTree::HasNoChildren(std::size_t depth) const {
    const auto level = LevelOfDepth(depth);
    return !level || levels_[*level].empty();
}

// The path length, then the id of every entry in path order (0 for an entry past its level).
int32_t CFullTree::SavePath(kavune::OutlineNode* message) const {
    const auto count = static_cast<uint32_t>(path_.size());
    rt::OtlMsgBuf_Put(message, &count, 0, kIdBytes);
    for (const PathEntry& entry : path_) {
        const uint32_t id = AtEnd(entry) ? 0 : entry.position->second.id;
        rt::OtlMsgBuf_Append(message, &id, kIdBytes);
    }
    // The answer is the length in bytes: a path of three entries takes 4 * (1 + 3) = 16.
    return static_cast<int32_t>(kIdBytes * (1 + count));
}

// Reads no more ids than the buffer holds and the tree has levels; an id its level lacks stands at
// the level's end.
void CFullTree::RestorePath(kavune::OutlineNode* message) {
    path_.clear();
    // A key too short for the count leaves the path empty; the test also keeps the subtraction for
    // the stored ids from wrapping around.
    if (message->keyLength < kIdBytes) return;
    uint32_t count = 0;
    std::memcpy(&count, rt::OtlMsgBuf_At(message, 0), kIdBytes);
    // One word is the count itself, so a 16-byte key holds three ids, and a count of 10 in it
    // still reads three.
    const uint32_t stored = message->keyLength / kIdBytes - 1;
    for (uint32_t depth = 0; depth < count && depth < stored; ++depth) {
        const auto level = LevelOfDepth(depth);
        if (!level) return;
        uint32_t id = 0;
        std::memcpy(&id, rt::OtlMsgBuf_At(message, kIdBytes * (depth + 1)), kIdBytes);
        const LevelMap& map = levels_[*level];
        // The map is ordered by ordinal, not by id, so the id has to be searched for from the
        // start.
        auto position = map.begin();
        while (position != map.end() && position->second.id != id) ++position;
        path_.push_back(PathEntry{*level, position});
    }
}

int32_t CFullTree::ProcessOutlineMessage(int32_t code, kavune::OutlineNode* message) {
    const std::size_t depth = message->level;
    switch (code) {
        case kOtlOpenFirst:
            return OpenLevel(depth) ? 1 : 0;
        case kOtlOpenLast:
            OpenLevelAtEnd(depth);
            return 1;
        case kOtlNext:
            return StepNext() ? 1 : 0;
        case kOtlPrevious:
            return StepPrevious() ? 1 : 0;
        case kOtlHasNoChildren:
            return HasNoChildren(depth) ? 1 : 0;
        case kOtlBackToDepth:
            // Depth 2 keeps two entries here, whereas opening at depth 2 keeps one and adds its
            // own.
            KeepEntries(depth);
            return 1;
        case kOtlSavePosition:
            return SavePath(message);
        case kOtlPushPosition:
            positionStack_.push_back(path_);
            return 1;
        case kOtlPopPosition:
            if (positionStack_.empty()) return 0;
            // The latest push comes back first, and its iterators are still good only if the
            // levels were not changed in between.
            path_ = std::move(positionStack_.back());
            positionStack_.pop_back();
            return 1;
        case kOtlCaption:
            return 1;
        case kOtlRestorePosition:
            RestorePath(message);
            return 0;
        case kOtlIsHidden:
            return IsExcluded(path_) ? 1 : 0;
        default:
            return 0;
    }
}

}  // namespace velta::budget::FT
