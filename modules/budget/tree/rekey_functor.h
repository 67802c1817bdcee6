// The re-keying of a tree's sums: for the flagged levels an element's chain is cut at its first
// canonical id, as if that id stood at the top of its dictionary, and the plan sums the data model
// keeps under a path's key so shortened are copied onto the path's full key, each copy recorded on
// the window's undo stack. The window gives its data model, undo stack and cell notes.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <set>

#include "cell_edit.h"
#include "tree_rebuild.h"

namespace velta::budget {

// The canonical ids of the cash-flow articles ("pQwrSpr"): the first article with a dotted code of each
// dictionary and parent. False when the statement cannot run.
bool ReadCanonicalIds(std::set<uint32_t>& ids);

template <class Window>
class RekeyFunctor {
public:
    // `decimals`: those of the national currency, which the undo records are made with.
    RekeyFunctor(Window& window, const FT::CFullTree& tree, int32_t decimals)
        : window_(window), data_(window.Data()), tree_(tree), decimals_(decimals) {}

    // A non-zero flag marks a level whose chains are cut at their canonical ids.
    std::array<uint8_t, kPrescanLevels> flags{};
    std::array<std::set<uint32_t>, kPrescanLevels> canonical;

    void Visit(uint8_t level, const TFullBdjRec& record) {
        keys_[level] = AncestryKey(level == 0 ? 0 : keys_[level - 1], record.ancestry);
        chains_[level] = record.ancestry;
        kinds_[level] = record.kind;
        if (level + 1U != tree_.LevelCount()) return;
        const uint32_t shortKey = ShortenedKey(level);
        if (shortKey == keys_[level]) return;
        for (uint32_t column = TBdjData::kFirstColumnId; column < data_.ColIdEnd(); ++column) {
            if (data_.First().GetColumnKind(column) != kColumnPlan) continue;
            const int64_t amount = data_.GetSum1(column, shortKey);
            if (amount == 0) continue;
            CObjUPrm shortened = Record(column, shortKey);
            window_.GetUndoStack().Push(std::make_unique<CBdjFullDSREdtUndo<Window>>(window_, shortened));
            CObjUPrm full = Record(column, keys_[level]);
            full.lineKind = kinds_[level];
            full.note = window_.CellNote(CellKey(column, static_cast<int32_t>(shortKey)));
            full.SetNewSum(amount);
            // What the copy replaces, so that undo gives it back.
            full.SetOldSum(data_.GetSum1(column, keys_[level]));
            window_.GetUndoStack().Push(std::make_unique<CBdjFullDSREdtUndo<Window>>(window_, full));
            data_.AddSum(column, keys_[level], amount, kCellSet);
            data_.AddLeafKeyLocked(keys_[level]);
        }
    }

private:
    // The key of the path with every flagged level's chain cut after its first canonical id.
    uint32_t ShortenedKey(uint8_t deepest) const {
        uint32_t key = 0;
        for (uint8_t level = 0; level <= deepest; ++level) {
            std::deque<uint32_t> chain = chains_[level];
            if (flags[level] != 0) {
                const auto first = std::find_if(chain.begin(), chain.end(),
                                                [&](uint32_t id) { return canonical[level].contains(id); });
                if (first != chain.end()) chain.erase(first + 1, chain.end());
            }
            key = AncestryKey(key, chain);
        }
        return key;
    }
    // An entry of a copy: no key path, the open path's records, commit kind 1, sums 0.
    CObjUPrm Record(uint32_t column, uint32_t rowKey) const {
        CObjUPrm params(decimals_);
        tree_.ForEachPath_CopyKeys(params.pathRecords);
        params.columnId = column;
        params.rowKey = rowKey;
        params.commitKind = kCommitPlan;
        return params;
    }

    Window& window_;
    TBdjData& data_;
    const FT::CFullTree& tree_;
    int32_t decimals_;
    LevelArray keys_{};
    ChainArray chains_;
    KindArray kinds_{};
};

}  // namespace velta::budget
