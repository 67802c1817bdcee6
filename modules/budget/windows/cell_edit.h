// The undo entries of budget cell edits: what a cell held before an edit, put back on undo and spread
// over the lines above it, or queued as a plan edit when the budget is saved. The record's sums are in
// the decimals it was made with, the accounting currency's, as the data model holds them.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "budget_data.h"
#include "field_holders.h"
#include "full_bdj_rec.h"
#include "plan_commit.h"
#include "velta/abi/undo.h"

namespace velta::UNDO {

// An entry about a modified object: besides undo and redo it commits, tells its kind (the save
// orders kinds 1, 2 and 3) and the key of the cell it is about.
template <class Params>
class CUndoModifiedI : public CUndoI {
public:
    virtual int Commit() = 0;
    virtual int32_t Kind() const = 0;
    virtual uint32_t Key() const = 0;
};

}  // namespace velta::UNDO

namespace velta::budget {

constexpr char kCellEditCaption[] = "Редактирование ячейки";

// The styles of a plan cell with a note, with a mark (an adjustment), with both.
enum CellStyleId : int { kStyleNoted = 8192, kStyleMarked = 8194, kStyleNotedMarked = 8195 };

// The parameters of one cell edit.
class CObjUPrm {
public:
    explicit CObjUPrm(int32_t decimals);
    CObjUPrm(const CObjUPrm& source) = default;
    CObjUPrm& operator=(const CObjUPrm&) = delete;
    // A copy of the record made with the accounting currency's decimals, owned by the caller.
    static std::unique_ptr<CObjUPrm> Clone(const CObjUPrm& record);

    int32_t Decimals() const { return decimals_; }
    int64_t NewSum() const { return SumOf(newSum_); }
    int64_t OldSum() const { return SumOf(oldSum_); }
    void SetNewSum(int64_t sum) { SetSum(newSum_, sum); }
    void SetOldSum(int64_t sum) { SetSum(oldSum_, sum); }
    // Crc32Update over the column id from the row key.
    uint32_t CellKeyOf() const { return CellKey(columnId, static_cast<int32_t>(rowKey)); }

    // The line keys from the top line down to the edited one.
    std::vector<uint32_t> keyPath;
    // The records of the tree's open path when the entry was made.
    std::deque<TFullBdjRec> pathRecords;
    uint32_t columnId = 0;
    int32_t lineKind = 0;  // 2: the line counts negative in the lines above it
    uint32_t rowKey = 0;
    std::string note;          // given with the edit
    std::string previousNote;  // the cell's note before it
    int32_t commitKind = 0;    // kCommitPlan, kCommitBalance; others are not written

private:
    static int64_t SumOf(const LocFDSum& field);
    static void SetSum(LocFDSum& field, int64_t sum);

    int32_t decimals_;
    LocFDSum newSum_;
    LocFDSum oldSum_;
};

// Puts the old sum back into the model: the difference to the edited line's current sum goes to
// every line above it on the key path (the other way round for line kind 2), the cell takes the old
// sum, its note the note before the edit, and the column's total in the second store is corrected.
// With an empty key path only the cell, its note and the total change.
void UndoCellEdit(TBdjData& data, CellTexts& notes, const CObjUPrm& params);
// Queues the edit for the budget's save: a plan edit for commit kind 1, a balance edit for 4, nothing
// for other kinds or a row key the model does not know. The sum is queued with 6 decimals.
void CommitCellEdit(const TBdjData& data, int32_t budget, const CObjUPrm& params, PlanEditRegistry& registry);

// What styling a line's plan cells takes from its window: the cell notes, the marked cells and the
// window the styles go to.
struct CellStyleContext {
    const CellTexts& notes;
    const std::unordered_set<uint32_t>& marked;
    void* window;
};

// The style of a plan cell by its note and mark; none when it has neither.
std::optional<int> CellStyle(const CellTexts& notes, const std::unordered_set<uint32_t>& marked, uint32_t cellKey);
// Hands the cell's style to the window library.
void SetCellStyle(void* window, uint32_t columnId, uint32_t rowKey, const CellTexts& notes,
                  const std::unordered_set<uint32_t>& marked);

// The entry of a data-set cell.
class CDSRCObjUndoI : public UNDO::CUndoModifiedI<CObjUPrm> {};

// A cell edit of a budget window; the window gives its data model, cell notes and budget number.
template <class Window>
class CBdjFullDSREdtUndo final : public CDSRCObjUndoI {
public:
    static constexpr int32_t kKind = 2;

    CBdjFullDSREdtUndo(Window& window, const CObjUPrm& params) : window_(window), params_(params) {}

    const char* Caption() override { return kCellEditCaption; }
    int Undo() override {
        UndoCellEdit(window_.Data(), window_.CellNotes(), params_);
        return 1;
    }
    int Redo() override { return 0; }
    int Commit() override {
        CommitCellEdit(window_.Data(), window_.BudgetId(), params_, ThePlanEditRegistry());
        return 1;
    }
    int32_t Kind() const override { return kKind; }
    uint32_t Key() const override { return params_.CellKeyOf(); }

    const CObjUPrm& Params() const { return params_; }

private:
    Window& window_;
    CObjUPrm params_;
};

// The filters over undo entries: a data-set cell entry, or null.
inline CDSRCObjUndoI* AsCellObject(UNDO::CUndoI* entry) { return dynamic_cast<CDSRCObjUndoI*>(entry); }
inline bool IsCellObject(UNDO::CUndoI* entry) { return AsCellObject(entry) != nullptr; }
// A cell edit of the window class, or null.
template <class Window>
CBdjFullDSREdtUndo<Window>* AsCellEdit(UNDO::CUndoI* entry) {
    return dynamic_cast<CBdjFullDSREdtUndo<Window>*>(entry);
}
template <class Window>
bool IsCellEdit(UNDO::CUndoI* entry) {
    return AsCellEdit<Window>(entry) != nullptr;
}

}  // namespace velta::budget
