// The visitors of a prescan walk. The pre-visit chain keeps, per level, the ancestry key, the forward
// key and the id of the combination being visited and maps its postings; the link predicate, after
// the walk returns from the deepest level, tests the combination against the link rules and sends
// either a forbidden record or, through the sum visitor, the combination's sums to the outbox.
#pragma once

#include <atomic>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "full_tree.h"
#include "prescan_data.h"
#include "tree_keys.h"

namespace velta::budget {

// Where a walk's records go: the collector at once, or the shared list of the threaded prescan.
class PrescanOutbox {
public:
    virtual ~PrescanOutbox() = default;
    // Takes the batch's records; one lock per batch.
    virtual void Append(std::vector<CPrescanItem>& batch) = 0;
};

// Keys taken once, by whichever walker reaches them first.
class KeyClaims {
public:
    template <class Map>
    explicit KeyClaims(const Map& map) {
        for (const auto& entry : map) flags_.try_emplace(entry.first);
    }
    // True the first time for a key of the map, never for another key.
    bool Claim(uint32_t key) {
        const auto flag = flags_.find(key);
        return flag != flags_.end() && !flag->second.test_and_set(std::memory_order_relaxed);
    }

private:
    std::unordered_map<uint32_t, std::atomic_flag> flags_;
};

// What every walker of one prescan shares: the input, which nobody changes, and the claims on its
// stored rows and facts.
struct PrescanShared {
    explicit PrescanShared(const PrescanInput& in);

    const PrescanInput& input;
    // The forward keys that have facts.
    std::unordered_set<uint32_t> linkKeys;
    KeyClaims rowClaims;
    KeyClaims factClaims;
};

class CCrcPrescanBase {
public:
    virtual ~CCrcPrescanBase() = default;
    virtual void Visit(uint8_t level, const TFullBdjRec& record) = 0;
};

// Sets a level's key: the key of the level above folded over the element.
template <uint32_t (*Fold)(uint32_t keyAbove, const TFullBdjRec& record)>
class CLevelKeyForm final : public CCrcPrescanBase {
public:
    explicit CLevelKeyForm(LevelArray& keys) : keys_(keys) {}
    void Visit(uint8_t level, const TFullBdjRec& record) override {
        keys_[level] = Fold(level == 0 ? 0 : keys_[level - 1], record);
    }

private:
    LevelArray& keys_;
};

inline uint32_t FoldAncestry(uint32_t keyAbove, const TFullBdjRec& record) {
    return AncestryKey(keyAbove, record.ancestry);
}
inline uint32_t FoldOwnId(uint32_t keyAbove, const TFullBdjRec& record) { return ForwardKey(keyAbove, record.id); }

// The ancestry keys and the forward keys of the combination.
using CCrcPrescanForm = CLevelKeyForm<FoldAncestry>;
using CCrcFPrescanForm = CLevelKeyForm<FoldOwnId>;

class CRcdForm final : public CCrcPrescanBase {
public:
    explicit CRcdForm(LevelArray& ids) : ids_(ids) {}
    void Visit(uint8_t level, const TFullBdjRec& record) override { ids_[level] = record.id; }

private:
    LevelArray& ids_;
};

// At the deepest level: the postings of the combination's forward key, each with its ancestry key.
class CCrcPreScanPrw final : public CCrcPrescanBase {
public:
    CCrcPreScanPrw(const FT::CFullTree& tree, const LevelArray& keys, const LevelArray& forwardKeys,
                   PostingList& postings, const PrescanShared& shared)
        : tree_(tree), keys_(keys), forwardKeys_(forwardKeys), postings_(postings), shared_(shared) {}
    void Visit(uint8_t level, const TFullBdjRec& record) override;

private:
    const FT::CFullTree& tree_;
    const LevelArray& keys_;
    const LevelArray& forwardKeys_;
    PostingList& postings_;
    const PrescanShared& shared_;
};

// What the link predicate calls for a combination that passes.
class CCrcPrescanBase_Fast {
public:
    virtual ~CCrcPrescanBase_Fast() = default;
    virtual void Visit(uint8_t level, int32_t kind, PrescanOutbox* list) = 0;
};

// The sums of a passing combination: its facts (or a marker of amount 0 when its forward key has
// none) and the stored rows of its ancestry key, each taken once.
class CCrcFactPreScanLast_Fast final : public CCrcPrescanBase_Fast {
public:
    CCrcFactPreScanLast_Fast(const LevelArray& ids, const LevelArray& keys, const LevelArray& forwardKeys,
                             PrescanShared& shared)
        : ids_(ids), keys_(keys), forwardKeys_(forwardKeys), shared_(shared) {}
    void Visit(uint8_t level, int32_t kind, PrescanOutbox* list) override;

private:
    CPrescanItem SumRecord(uint8_t level, uint32_t column, int64_t amount, int32_t kind) const;

    const LevelArray& ids_;
    const LevelArray& keys_;
    const LevelArray& forwardKeys_;
    PrescanShared& shared_;
};

// The link-rule test of a combination, at its deepest level.
class CBdjFTreeLinker::CPredicate final : public CCrcPrescanBase {
public:
    explicit CPredicate(const LinkRuleMap& rules) : rules_(rules) {}
    void SetIds(const LevelArray* ids) { ids_ = ids; }
    void SetTree(const FT::CFullTree* tree) { tree_ = tree; }
    void SetResultList(PrescanOutbox* list) { list_ = list; }
    void SetNext(CCrcPrescanBase_Fast* next) { next_ = next; }

    // True when no rule between an upper level and this one applies to the combination, or all that
    // apply admit its deepest element.
    bool Passes(uint8_t level) const;
    void Visit(uint8_t level, const TFullBdjRec& record) override;

private:
    const LinkRuleMap& rules_;
    const LevelArray* ids_ = nullptr;
    const FT::CFullTree* tree_ = nullptr;
    PrescanOutbox* list_ = nullptr;
    CCrcPrescanBase_Fast* next_ = nullptr;
};

// After the level order changed: an element is hidden under its new prefix when its combination was
// hidden in the saved order, and an upper element when every element below it is. A post-visit
// visitor of a walk in display order, so the lower levels are decided first.
class CBdjFTreeLinker::CRebuildPredicate final : public CCrcPrescanBase {
public:
    CRebuildPredicate(FT::CFullTree& tree, std::vector<uint8_t> savedOrder, const HiddenElementMap& savedHidden)
        : tree_(tree), savedOrder_(std::move(savedOrder)), savedHidden_(savedHidden) {}
    // The ids of the walk, by display depth.
    void SetIds(const LevelArray* ids) { ids_ = ids; }
    void Visit(uint8_t level, const TFullBdjRec& record) override;

private:
    bool WasHidden(uint8_t deepest) const;
    bool AllHiddenBelow(uint8_t depth) const;

    FT::CFullTree& tree_;
    std::vector<uint8_t> savedOrder_;
    const HiddenElementMap& savedHidden_;
    const LevelArray* ids_ = nullptr;
};

}  // namespace velta::budget
