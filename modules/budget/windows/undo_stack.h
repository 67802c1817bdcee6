// A budget window's undo stack: the undo side, whose last entry is the latest edit, and the redo side.
// The stack owns its entries; a push drops the redo side. Nothing takes an entry back from the redo
// side: a cell edit's redo does nothing.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_set>
#include <vector>

#include "cell_edit.h"
#include "sequence_functors.h"

namespace velta::budget {

class UndoStack {
public:
    using Entry = std::unique_ptr<UNDO::CUndoI>;
    using Side = std::deque<Entry>;

    void Clear();
    // A null entry is not pushed.
    void Push(Entry entry);
    // Undoes up to `count` entries, latest first.
    void Undo(int32_t count);
    // Drops the pending cell entries of the cell key: a write that reached the table supersedes them.
    void DropCellEntries(uint32_t cellKey);

    const Side& UndoSide() const { return undo_; }
    const Side& RedoSide() const { return redo_; }

    // Applies the data-set cell entries for the save: kind 3 first (an entry of kind 3 drops the kind-1
    // and kind-2 entries of its key), then kind 1, then the rest, each in stack order. False, applying
    // nothing, when the stack holds no such entry. The entries stay on the stack.
    bool ApplyCellObjects();

private:
    Side undo_;
    Side redo_;
    size_t redoLimit_ = Side().max_size();
};

// Every entry of the side as a cell edit of the window class, null for another entry.
template <class Window>
void UndoStack_CollectCellEdits(const UndoStack::Side& side, std::vector<CBdjFullDSREdtUndo<Window>*>& out) {
    for (const auto& entry : side) out.push_back(AsCellEdit<Window>(entry.get()));
}
// The first entry of each cell key, in order; `keys` collects the keys met.
void UndoStack_CollectKeys(const std::vector<CDSRCObjUndoI*>& entries, std::vector<CDSRCObjUndoI*>& out,
                           std::unordered_set<uint32_t>& keys);
// Appends a copy of every element of the range to the record sequence: the records of an edit's
// path become a view's path.
template <class Range, class Sequence>
void UndoStack_KeysToSet(const Range& range, Sequence& records) {
    const SeqAppendCopy<Sequence> append{&records};
    for (const auto& element : range) append(element);
}

}  // namespace velta::budget
