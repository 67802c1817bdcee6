/*
 * Judges the combinations a walk reaches, using level arrays that have to be filled up to the
 * visited level beforehand. In the prescan, CPredicate tests the link rules at the deepest level
 * and either queues a forbidden record or calls CCrcFactPreScanLast_Fast, which claims the fact
 * and row keys and sends or holds their sums. After a change of level order, CRebuildPredicate
 * instead derives the hidden marks from a saved snapshot.
 */
#include "prescan_visitors.h"

#include <algorithm>
#include <span>

#include "tree_keys.h"

namespace velta::budget {

void CCrcPreScanPrw::Visit(uint8_t level, const TFullBdjRec& /*record*/) {
    if (level + 1U != tree_.LevelCount() || shared_.factClaims.Find(forwardKeys_[level]) == nullptr) return;
    const auto& range = shared_.input.postings;
    // The comparison looks at the forward key alone, so a probe with no period or bookmark finds
    // every posting of that key; it relies on the list being ordered by that key.
    const auto [first, last] =
        std::equal_range(range.begin(), range.end(), PostingEntry{forwardKeys_[level]},
                         [](const PostingEntry& a, const PostingEntry& b) { return a.forwardKey < b.forwardKey; });
    for (auto posting = first; posting != last; ++posting) postings_.emplace_back(*posting, keys_[level]);
}

CPrescanItem CCrcFactPreScanLast_Fast::SumRecord(uint8_t level, uint32_t column, int64_t amount, int32_t kind) const {
    CPrescanItem item;
    item.levels = level + 1U;
    std::copy_n(ids_.begin(), level + 1, item.ids.begin());
    std::copy_n(keys_.begin(), level + 1, item.keys.begin());
    item.column = column;
    item.amount = amount;
    item.kind = kind;
    return item;
}

void CCrcFactPreScanLast_Fast::Put(uint8_t level, uint32_t column, int64_t amount, int32_t kind, RecordBatch* list) {
    // A zero record only tells the collector that its upper ids are present, so one is enough
    // while they stay the same: after {4,7,9} was sent, a zero at {4,7,2} is dropped, but one at
    // {4,8,2} goes out.
    if (amount == 0 && sentAny_ && std::equal(ids_.begin(), ids_.begin() + level, sentUpperIds_.begin())) return;
    list->Put(SumRecord(level, column, amount, kind));
    std::copy_n(ids_.begin(), level, sentUpperIds_.begin());
    sentAny_ = true;
}

void CCrcFactPreScanLast_Fast::Send(bool held, uint32_t key, bool fact, uint8_t level, uint32_t column, int64_t amount,
                                    int32_t kind, RecordBatch* list) {
    if (held) {
        // EndSlice unpacks one record per claim, so both lists must grow together and in the same
        // order. Held records bypass Put because they may never be sent and must not count as sent
        // upper ids.
        held_.claims.push_back({key, fact});
        PackRecord(SumRecord(level, column, amount, kind), held_.records);
    } else
        Put(level, column, amount, kind, list);
}

void CCrcFactPreScanLast_Fast::Visit(uint8_t level, int32_t kind, RecordBatch* list) {
    const PrescanInput& input = shared_.input;
    const uint32_t forwardKey = forwardKeys_[level];
    const auto facts = shared_.factClaims.Take(forwardKey, slice_, shared_.progress.EarlierEnded(slice_));
    if (facts.value == nullptr) {
        // A combination without facts still reports itself, so that its upper ids count as
        // present.
        Put(level, kPrescanFirstColumn, 0, kind, list);
    } else if (facts.claim != KeyClaim::kLost) {
        const bool held = facts.claim == KeyClaim::kHeld;
        for (const FactEntry& entry : *facts.value) {
            for (const int32_t line : input.accountLines) {
                const auto column = input.factColumns.find({entry.period, line});
                if (column == input.factColumns.end()) continue;
                const auto amount = entry.amountByLine.find(line);
                Send(held, forwardKey, true, level, column->second,
                     amount == entry.amountByLine.end() ? 0 : amount->second, kind, list);
            }
        }
    }
    const uint32_t key = keys_[level];
    const auto rows = shared_.rowClaims.Take(key, slice_, shared_.progress.EarlierEnded(slice_));
    if (rows.claim != KeyClaim::kLost)
        for (const StoredRow& row : *rows.value)
            Send(rows.claim == KeyClaim::kHeld, key, false, level, row.column, row.amount, kind, list);
}

// Each rule pairs one upper level with `level`. A missing rule, or an upper id that admits
// nothing, has no say; the rules that do apply must all admit the id. If 4 admits {9,11} and 7
// admits {3}, then {4,7,9} fails at the second rule. Without any applied rule the combination
// passes.
bool CBdjFTreeLinker::CPredicate::Passes(uint8_t level) const {
    bool holds = !rules_.empty();
    bool applied = false;
    for (uint8_t upper = 0; upper < level && holds; ++upper) {
        const auto rule = rules_.find(LinkRuleKey(upper, level));
        if (rule == rules_.end()) continue;
        const auto admitted = rule->second.find((*ids_)[upper]);
        if (admitted == rule->second.end() || !admitted->second.Any()) continue;
        applied = true;
        holds = admitted->second.Test((*ids_)[level]);
    }
    return !applied || holds;
}

void CBdjFTreeLinker::CPredicate::Visit(uint8_t level, const TFullBdjRec& record) {
    if (level + 1U != tree_->LevelCount() || list_ == nullptr) return;
    if (Passes(level)) {
        if (next_ != nullptr) next_->Visit(level, record.kind, list_);
        return;
    }
    CPrescanItem item;
    item.forbidden = true;
    item.levels = level + 1U;
    std::copy_n(ids_->begin(), level + 1, item.ids.begin());
    item.prefixKey = PrefixKey(std::span<const uint32_t>(ids_->data(), level));
    list_->Put(item);
}

// If the new order shows level 1 above level 0, ids {7,4} become {4,7} by level. With the saved
// order {0,1}, 4 is then looked up under the empty prefix and 7 under the prefix of {4}; a hit at
// either depth hides the combination.
bool CBdjFTreeLinker::CRebuildPredicate::WasHidden(uint8_t deepest) const {
    // The combination by tree level, then in the saved display order.
    LevelArray byLevel{};
    for (uint8_t depth = 0; depth <= deepest; ++depth) byLevel[*tree_.LevelOfDepth(depth)] = (*ids_)[depth];
    std::vector<uint32_t> saved;
    for (uint8_t depth = 0; depth <= deepest; ++depth) {
        const uint8_t level = savedOrder_.empty() ? depth : savedOrder_[depth];
        if (level > deepest) return false;
        saved.push_back(byLevel[level]);
    }
    for (std::size_t depth = 0; depth < saved.size(); ++depth) {
        const auto hidden = savedHidden_.find(PrefixKey(std::span<const uint32_t>(saved.data(), depth)));
        if (hidden != savedHidden_.end() && hidden->second.Test(saved[depth])) return true;
    }
    return false;
}

bool CBdjFTreeLinker::CRebuildPredicate::AllHiddenBelow(uint8_t depth) const {
    const auto below = tree_.LevelOfDepth(depth + 1U);
    // An empty level has to be ruled out here, because all_of over no elements would answer true
    // and hide the parent.
    if (!below || tree_.Level(*below).empty()) return false;
    const auto hidden = tree_.HiddenElements().find(PrefixKey(std::span<const uint32_t>(ids_->data(), depth + 1U)));
    if (hidden == tree_.HiddenElements().end()) return false;
    return std::all_of(tree_.Level(*below).begin(), tree_.Level(*below).end(),
                       [&](const auto& element) { return hidden->second.Test(element.second.id); });
}

// Needs a walk that visits children before their parent: an upper element is judged by the marks
// already made under its own prefix.
void CBdjFTreeLinker::CRebuildPredicate::Visit(uint8_t level, const TFullBdjRec& record) {
    const bool deepest = level + 1U == tree_.LevelCount();
    if (deepest ? WasHidden(level) : AllHiddenBelow(level))
        tree_.MarkExcluded(PrefixKey(std::span<const uint32_t>(ids_->data(), level)), record.id, true);
}

}  // namespace velta::budget
