/*
 * Edits are pushed on the undo side, moved to the redo side as they are undone, and committed from
 * the undo side on saving. ApplyCellObjects works with borrowed pointers, so the entries must stay
 * on the stack while it runs.
 */
#include "undo_stack.h"

#include <algorithm>

namespace velta::budget {

namespace {

constexpr int32_t kKindFirst = 3;
constexpr int32_t kKindSecond = 1;

void Apply(const std::vector<CDSRCObjUndoI*>& entries) {
    for (CDSRCObjUndoI* entry : entries) entry->Commit();
}

}  // namespace

void UndoStack::Clear() {
    undo_.clear();
    redo_.clear();
}

void UndoStack::Push(Entry entry) {
    if (!entry) return;
    undo_.push_back(std::move(entry));
    redo_.clear();
}

void UndoStack::Undo(int32_t count) {
    for (; count > 0 && !undo_.empty() && redo_.size() < redoLimit_; --count) {
        // The entry leaves the undo side before its Undo runs and joins the redo side only
        // afterwards.
        Entry entry = std::move(undo_.back());
        undo_.pop_back();
        entry->Undo();
        redo_.push_back(std::move(entry));
    }
}

void UndoStack::DropCellEntries(uint32_t cellKey) {
    std::erase_if(undo_, [cellKey](const Entry& entry) {
        const CDSRCObjUndoI* cell = AsCellObject(entry.get());
        return cell != nullptr && cell->Key() == cellKey;
    });
}

bool UndoStack::ApplyCellObjects() {
    std::vector<CDSRCObjUndoI*> rest;
    for (const Entry& entry : undo_)
        if (CDSRCObjUndoI* cell = AsCellObject(entry.get())) rest.push_back(cell);
    if (rest.empty()) return false;
    std::vector<CDSRCObjUndoI*> first;
    std::vector<CDSRCObjUndoI*> second;
    // Kinds 3 and 1 are moved out of `rest` in one pass, which keeps the stack order within each
    // group.
    std::erase_if(rest, [&](CDSRCObjUndoI* entry) {
        if (entry->Kind() == kKindFirst)
            first.push_back(entry);
        else if (entry->Kind() == kKindSecond)
            second.push_back(entry);
        else
            return false;
        return true;
    });
    for (CDSRCObjUndoI* cancelling : first) {
        // Position does not matter, only the key: with key 7 of kind 1, key 7 of kind 3 and key 9
        // of kind 1, just the kind-3 entry and key 9 are committed.
        const auto sameKey = [&](CDSRCObjUndoI* entry) { return entry->Key() == cancelling->Key(); };
        std::erase_if(second, sameKey);
        std::erase_if(rest, sameKey);
    }
    Apply(first);
    Apply(second);
    Apply(rest);
    return true;
}

void UndoStack_CollectKeys(const std::vector<CDSRCObjUndoI*>& entries, std::vector<CDSRCObjUndoI*>& out,
                           std::unordered_set<uint32_t>& keys) {
    // Keys already in the set when the call starts count as met, so their entries are skipped too.
    for (CDSRCObjUndoI* entry : entries)
        if (keys.insert(entry->Key()).second) out.push_back(entry);
}

}  // namespace velta::budget
