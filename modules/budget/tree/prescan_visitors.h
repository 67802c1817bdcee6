// The visitors of a prescan walk. The pre-visit chain keeps, per level, the ancestry key, the forward
// key and the id of the combination being visited and maps its postings; the link predicate, after
// the walk returns from the deepest level, tests the combination against the link rules and sends
// either a forbidden record or, through the sum visitor, the combination's sums to the outbox.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory_resource>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "full_tree.h"
#include "prescan_data.h"
#include "prescan_records.h"
#include "tree_keys.h"

namespace velta::budget {

// Where a walk's records go: the collector at once, or the shared list of the threaded prescan.
class PrescanOutbox {
public:
    virtual ~PrescanOutbox() = default;
    // Takes the batch's records and leaves it empty; one lock per batch.
    virtual void Append(PackedRecords& batch) = 0;
};

// A walker's records, gathered until `limit` are in and then handed to the outbox together.
class RecordBatch {
public:
    RecordBatch(PrescanOutbox& outbox, std::size_t limit) : outbox_(outbox), limit_(std::max<std::size_t>(limit, 1)) {}
    void Put(const CPrescanItem& item) {
        PackRecord(item, records_);
        if (++count_ >= limit_) Flush();
    }
    void Flush() {
        if (count_ == 0) return;
        outbox_.Append(records_);
        records_.clear();
        count_ = 0;
    }

private:
    PrescanOutbox& outbox_;
    std::size_t limit_;
    std::size_t count_ = 0;
    PackedRecords records_;
};

// Which of a walk's slices have ended. The slices are consecutive parts of the sequential walk that
// the workers take in order, so a slice's claims are final once every slice before it has ended.
class SliceProgress {
public:
    explicit SliceProgress(std::size_t slices) : ended_(slices, false) {}
    // Whether every slice before `slice` has ended; what they claimed is seen by whoever reads true.
    bool EarlierEnded(unsigned slice) const { return firstOpen_.load(std::memory_order_acquire) >= slice; }
    // Marks the slice ended and answers the slices [first, last) whose every earlier slice has ended
    // with this call: their held claims are decided now, and only this caller sends their records.
    std::pair<unsigned, unsigned> End(unsigned slice) {
        const std::lock_guard guard(lock_);
        ended_[slice] = true;
        const unsigned first = firstOpen_.load(std::memory_order_relaxed);
        unsigned last = first;
        while (last < ended_.size() && ended_[last]) ++last;
        firstOpen_.store(last, std::memory_order_release);
        return {first, last};
    }

private:
    std::mutex lock_;
    std::vector<bool> ended_;
    std::atomic<unsigned> firstOpen_{0};
};

// Keys each taken by one combination: the first the sequential walk reaches, that is the first
// combination of the lowest slice that reaches the key. A claim made when every slice before its own
// has ended is final at once; another one is held until then. A key's value in the map it was made
// from comes with its claim, so one look-up serves both.
enum class KeyClaim { kLost, kTaken, kHeld };

template <class Value>
class KeyClaims {
public:
    struct Taken {
        KeyClaim claim = KeyClaim::kLost;
        const Value* value = nullptr;  // null when the map has no such key
    };
    explicit KeyClaims(const std::unordered_map<uint32_t, Value>& map)
        : arena_(map.size() * kBytesPerKey), owners_(&arena_) {
        owners_.reserve(map.size());
        for (const auto& [key, value] : map) owners_.try_emplace(key, value);
    }
    // The key's value in the map, null when the map has no such key.
    const Value* Find(uint32_t key) const {
        const auto owner = owners_.find(key);
        return owner == owners_.end() ? nullptr : &owner->second.value;
    }
    // `earlierEnded`: SliceProgress::EarlierEnded read before the claim, so that no earlier slice
    // can claim the key after it.
    Taken Take(uint32_t key, unsigned slice, bool earlierEnded) {
        const auto owner = owners_.find(key);
        if (owner == owners_.end()) return {};
        Owner& entry = owner->second;
        unsigned seen = entry.slice.load(std::memory_order_relaxed);
        while (seen > slice)
            if (entry.slice.compare_exchange_weak(seen, slice, std::memory_order_relaxed))
                return {earlierEnded ? KeyClaim::kTaken : KeyClaim::kHeld, &entry.value};
        return {KeyClaim::kLost, &entry.value};
    }
    // Once the slice and every one before it have ended: whether its held claim stands.
    bool Holds(uint32_t key, unsigned slice) const {
        return owners_.at(key).slice.load(std::memory_order_relaxed) == slice;
    }

private:
    static constexpr unsigned kNoSlice = ~0U;
    struct Owner {
        explicit Owner(const Value& of) : value(of) {}
        std::atomic<unsigned> slice{kNoSlice};
        const Value& value;
    };
    // A node and its share of the buckets. The table is made once per prescan, on the window thread
    // before the workers start: its nodes come from one arena, not one allocation each.
    static constexpr std::size_t kBytesPerKey = 48;
    std::pmr::monotonic_buffer_resource arena_;
    std::pmr::unordered_map<uint32_t, Owner> owners_;
};

// The records of a slice's held claims, kept by its walker until the claims are decided.
struct HeldRecords {
    struct Claim {
        uint32_t key = 0;
        bool fact = false;  // on the facts' forward key, else on the rows' ancestry key
    };
    std::vector<Claim> claims;  // one per record
    PackedRecords records;
};

// What every walker of one prescan shares: the input, which nobody changes, the claims on its
// stored rows and facts (a forward key has facts when factClaims finds it), and the progress of the
// slices.
struct PrescanShared {
    explicit PrescanShared(const PrescanInput& in, std::size_t slices = 1)
        : input(in), rowClaims(in.rows), factClaims(in.facts), progress(slices) {}

    const PrescanInput& input;
    KeyClaims<std::vector<StoredRow>> rowClaims;
    KeyClaims<std::vector<FactEntry>> factClaims;
    SliceProgress progress;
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
    virtual void Visit(uint8_t level, int32_t kind, RecordBatch* list) = 0;
};

// The sums of a passing combination: its facts (or a marker of amount 0 when its forward key has
// none) and the stored rows of its ancestry key, each taken once. The records of a held claim go to
// `held` instead of the batch. A record of amount 0 only tells the collector the combination's upper
// ids are present, so it is left out when the last record this walker sent had the same upper ids.
class CCrcFactPreScanLast_Fast final : public CCrcPrescanBase_Fast {
public:
    CCrcFactPreScanLast_Fast(const LevelArray& ids, const LevelArray& keys, const LevelArray& forwardKeys,
                             PrescanShared& shared, unsigned slice, HeldRecords& held)
        : ids_(ids), keys_(keys), forwardKeys_(forwardKeys), shared_(shared), slice_(slice), held_(held) {}
    void Visit(uint8_t level, int32_t kind, RecordBatch* list) override;

private:
    CPrescanItem SumRecord(uint8_t level, uint32_t column, int64_t amount, int32_t kind) const;
    void Send(bool held, uint32_t key, bool fact, uint8_t level, uint32_t column, int64_t amount, int32_t kind,
              RecordBatch* list);
    void Put(uint8_t level, uint32_t column, int64_t amount, int32_t kind, RecordBatch* list);

    const LevelArray& ids_;
    const LevelArray& keys_;
    const LevelArray& forwardKeys_;
    PrescanShared& shared_;
    unsigned slice_;
    HeldRecords& held_;
    bool sentAny_ = false;
    LevelArray sentUpperIds_{};
};

// The link-rule test of a combination, at its deepest level.
class CBdjFTreeLinker::CPredicate final : public CCrcPrescanBase {
public:
    explicit CPredicate(const LinkRuleMap& rules) : rules_(rules) {}
    void SetIds(const LevelArray* ids) { ids_ = ids; }
    void SetTree(const FT::CFullTree* tree) { tree_ = tree; }
    void SetResultList(RecordBatch* list) { list_ = list; }
    void SetNext(CCrcPrescanBase_Fast* next) { next_ = next; }

    // True when no rule between an upper level and this one applies to the combination, or all that
    // apply admit its deepest element.
    bool Passes(uint8_t level) const;
    void Visit(uint8_t level, const TFullBdjRec& record) override;

private:
    const LinkRuleMap& rules_;
    const LevelArray* ids_ = nullptr;
    const FT::CFullTree* tree_ = nullptr;
    RecordBatch* list_ = nullptr;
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
