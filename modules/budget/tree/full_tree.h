// The budget tree: one level per receiver of a budget structure, each an ordered map of its elements;
// a position is a path holding one element per open level. The linker part says which elements are
// hidden under a path. At most kMaxLevels levels: a further level is refused, and a depth past the
// levels there are answers "no level" instead of reaching past the slots.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "bdj_ftree_linker.h"
#include "full_bdj_rec.h"
#include "velta/abi/fd.h"
#include "velta/abi/procs/kavune.h"

namespace velta::budget {
class CCrcPrescanBase;
}

namespace velta::budget::FT {

// A level's elements by ordinal in the level's sort order.
using LevelMap = std::map<uint32_t, TFullBdjRec>;

class CFullTree : public CBdjFTreeLinker {
public:
    static constexpr std::size_t kMaxLevels = 20;

    CFullTree() = default;
    // The path holds iterators into the tree's own level maps.
    CFullTree(const CFullTree&) = delete;
    CFullTree& operator=(const CFullTree&) = delete;

    // Thrown by CurrentRecord on an empty path; callers avoid it rather than catch it.
    struct NoRec {};

    // One open level: the tree level and the position in its map (possibly its end).
    struct PathEntry {
        std::size_t level;
        LevelMap::const_iterator position;
    };
    using Path = std::deque<PathEntry>;

    // Empties the levels, the path and the position stack; the linker part stays.
    void Term();
    // Adds the next level; false, with nothing written, when kMaxLevels levels are there already.
    bool AddLevel(const LevelMap& level);
    uint32_t LevelCount() const { return levelCount_; }
    const LevelMap& Level(std::size_t level) const { return levels_.at(level); }
    // The tree level shown at display depth `depth`, or none past the level order or the levels.
    std::optional<std::size_t> LevelOfDepth(std::size_t depth) const;

    // Keeps depth - 1 path entries and opens the first element at that depth; false when there is
    // none. OpenRoot opens depth 1.
    bool OpenLevel(std::size_t depth);
    bool OpenRoot() { return OpenLevel(1); }
    // The same with the level's last element; always true.
    bool OpenLevelAtEnd(std::size_t depth);
    void ClearPath() { path_.clear(); }
    bool IsPathEmpty() const { return path_.empty(); }
    const Path& CurrentPath() const { return path_; }
    // The element at the end of the path; throws NoRec when the path is empty.
    const TFullBdjRec& CurrentRecord() const;
    // The current element's code and name into the fields; both cleared when there is none.
    void GetCurrentCdNm(MeroFD* code, MeroFD* name) const;

    // Inserts the rules of a level pair; rules already under the key win.
    void AddLinkRule(uint32_t key, ElementRules rules) { linkRules_.emplace(key, std::move(rules)); }
    // Sets or clears the id in the hidden set of the prefix key.
    void MarkExcluded(uint32_t prefixKey, uint32_t id, bool flag);
    // Whether the element at the end of the path is hidden: by the level filter, else by the hidden
    // set under the prefix key of the path without its last entry. A path ending past its level's
    // elements holds no element and is not hidden.
    bool IsExcluded(const Path& path) const;

    // The ids of the entries, in path order; none when an entry is past its level's elements.
    std::optional<std::vector<uint32_t>> PathIds(const Path& path) const;

    // Per level, the range of its elements a walk visits.
    using Slice = std::deque<std::pair<LevelMap::const_iterator, LevelMap::const_iterator>>;
    using VisitorChain = std::vector<CCrcPrescanBase*>;
    // Every level's whole range.
    Slice FullSlice() const;
    // Every level's whole range in display order.
    Slice DisplaySlice() const;
    // Every combination of the slice's ranges, one element per level: the pre chain visits an element
    // before the walk descends below it, the post chain after.
    void WalkSlicePrePost(const VisitorChain& pre, const VisitorChain& post, const Slice& slice,
                          std::size_t level = 0) const;
    void WalkSlice(const VisitorChain& pre, const Slice& slice) const { WalkSlicePrePost(pre, {}, slice); }
    // Every combination of the levels in display order, from the depth on.
    void TraversePrePost(const VisitorChain& pre, const VisitorChain& post, std::size_t depth = 0) const {
        WalkSlicePrePost(pre, post, DisplaySlice(), depth);
    }
    // The same with one functor, called as functor.Visit(depth, record) before the walk descends;
    // answers the functor with its state.
    template <class Functor>
    Functor& TraverseCollect(Functor& functor, std::size_t depth = 0) const {
        Collect(functor, DisplaySlice(), depth);
        return functor;
    }

    // The keys of the open path: the ancestry key folded down the path, the number of entries, the key
    // after each entry and the kind of the last record. Entries past their level's elements end it.
    struct PathKeys {
        uint32_t key = 0;
        uint32_t count = 0;
        std::vector<uint32_t> levelKeys;
        int32_t lastKind = 0;
    };
    PathKeys ForEachPath_CollectKeys() const;
    // (ancestry key, entries) of the open path, folded from `start`; (start, 0) for an empty path.
    std::pair<uint32_t, uint32_t> PathKey(uint32_t start = 0) const;
    // Appends a copy of the record of every path entry, in path order.
    void ForEachPath_CopyKeys(std::deque<TFullBdjRec>& records) const;
    // The link-rule test over this tree's rules.
    CPredicate MakeLinkPredicate() const;
    // The re-derivation of the hidden elements from the newest snapshot; none without a snapshot.
    std::optional<CRebuildPredicate> MakeRebuildPredicate();

    // The outline's messages on this tree (message codes of the window library's outline).
    int32_t ProcessOutlineMessage(int32_t code, decl::kavune::OutlineNode* message);

private:
    template <class Functor>
    static void Collect(Functor& functor, const Slice& slice, std::size_t depth) {
        if (depth >= slice.size()) return;
        for (auto element = slice[depth].first; element != slice[depth].second; ++element) {
            functor.Visit(static_cast<uint8_t>(depth), element->second);
            Collect(functor, slice, depth + 1);
        }
    }
    // The records of the path's entries up to the first past its level's elements.
    std::vector<const TFullBdjRec*> PathRecords() const;

    bool AtEnd(const PathEntry& entry) const { return entry.position == levels_[entry.level].end(); }
    void KeepEntries(std::size_t count);
    bool StepNext();
    bool StepPrevious();
    bool HasNoChildren(std::size_t depth) const;
    int32_t SavePath(decl::kavune::OutlineNode* message) const;
    void RestorePath(decl::kavune::OutlineNode* message);

    std::array<LevelMap, kMaxLevels> levels_;
    Path path_;
    std::deque<Path> positionStack_;
    uint32_t levelCount_ = 0;
};

}  // namespace velta::budget::FT
