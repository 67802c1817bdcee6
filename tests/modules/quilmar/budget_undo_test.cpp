// The undo of budget cell edits, their commit into the plan edit queues, the order in which a save
// applies the stack's cell entries, the cell styles and the keys of the open path.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "amount_scale.h"
#include "budget_window_stub.h"
#include "date_range.h"
#include "level_builder.h"
#include "tree_keys.h"

namespace velta::budget {
namespace {

using Edit = CBdjFullDSREdtUndo<WindowStub>;

// Lines of a three-line path: the total line, its child, and the edited line below it.
constexpr uint32_t kTop = 11;
constexpr uint32_t kMiddle = 22;
constexpr uint32_t kEdited = 33;

// Describes an edit that has already happened: the caller must seed the window with newSum, since
// pushing the entry does not apply it. The row is kEdited whatever the path, and the commit kind
// is plan unless the caller changes it.
CObjUPrm EditOf(const WindowStub& window, std::vector<uint32_t> path, int32_t lineKind, int64_t oldSum,
                int64_t newSum) {
    CObjUPrm params(2);
    params.keyPath = std::move(path);
    params.columnId = window.plan;
    params.lineKind = lineKind;
    params.rowKey = kEdited;
    params.note = "new note";
    params.previousNote = "old note";
    params.SetOldSum(oldSum);
    params.SetNewSum(newSum);
    params.commitKind = kCommitPlan;
    return params;
}

TEST(BudgetUndo, TheStackUndoesLatestFirstAndAPushDropsTheRedoSide) {
    WindowStub window;
    // Undoing on an empty stack is allowed and moves nothing to the redo side.
    window.stack.Undo(1);
    EXPECT_TRUE(window.stack.UndoSide().empty());
    EXPECT_TRUE(window.stack.RedoSide().empty());

    // A null entry is ignored, so the stack holds no null for a later undo to meet.
    window.stack.Push(nullptr);
    EXPECT_TRUE(window.stack.UndoSide().empty());

    // The cell starts at 50, the outcome of the two edits pushed next, 10 to 20 and 20 to 50.
    window.data.AddSum(window.plan, kEdited, 50, kCellSet);
    window.stack.Push(std::make_unique<Edit>(window, EditOf(window, {kEdited}, 0, 10, 20)));
    window.stack.Push(std::make_unique<Edit>(window, EditOf(window, {kEdited}, 0, 20, 50)));
    EXPECT_STREQ(window.stack.UndoSide().front()->Caption(), "Редактирование ячейки");
    window.stack.Undo(1);
    EXPECT_EQ(window.data.GetSum1(window.plan, kEdited), 20);
    ASSERT_EQ(window.stack.UndoSide().size(), 1U);
    ASSERT_EQ(window.stack.RedoSide().size(), 1U);
    // One entry is left, so asking for five steps undoes that one and stops.
    window.stack.Undo(5);
    EXPECT_EQ(window.data.GetSum1(window.plan, kEdited), 10);
    EXPECT_EQ(window.stack.RedoSide().size(), 2U);

    // A new edit makes the two undone ones unreachable: the redo side is emptied and the undo side
    // holds the new entry alone.
    window.stack.Push(std::make_unique<Edit>(window, EditOf(window, {kEdited}, 0, 10, 30)));
    EXPECT_EQ(window.stack.UndoSide().size(), 1U);
    EXPECT_TRUE(window.stack.RedoSide().empty());
}

TEST(BudgetUndo, UndoSpreadsTheDifferenceUpThePathAndRestoresCellNoteAndTotal) {
    // The fields top, middle and total are the sums expected after the undo; the edited cell is 20
    // in all cases and needs no field.
    struct Case {
        const char* what;
        std::vector<uint32_t> path;
        int32_t lineKind;
        int64_t top, middle, total;
    };
    // The edit took the cell from 20 to 50: the lines above hold 300 and 150, the total 500.
    const Case cases[] = {
        {"a plain line gives the lines above the 30 back", {kTop, kMiddle, kEdited}, 0, 270, 120, 470},
        {"a line of kind 2 counts negative above", {kTop, kMiddle, kEdited}, 2, 330, 180, 530},
        {"a path of the edited line alone changes no other line", {kEdited}, 0, 300, 150, 470},
        {"an empty path restores only the cell, its note and the total", {}, 0, 300, 150, 470},
    };
    // Undoing 20 to 50 carries a difference of -30. A plain line gives 300 - 30 = 270, 150 - 30 =
    // 120 and 500 - 30 = 470; kind 2 turns the sign, giving 330, 180 and 530. The total moves even
    // when the path names no line above.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowStub window;
        window.data.AddSum(window.plan, kTop, 300, kCellSet);
        window.data.AddSum(window.plan, kMiddle, 150, kCellSet);
        window.data.AddSum(window.plan, kEdited, 50, kCellSet);
        // The column's total is kept apart from its line cells: it is set through AddSumLocked and
        // read back with GetSum2, not GetSum1.
        window.data.AddSumLocked(window.plan, 500, kCellSet, 0);
        window.notes[CellKey(window.plan, kEdited)] = "new note";

        window.stack.Push(std::make_unique<Edit>(window, EditOf(window, c.path, c.lineKind, 20, 50)));
        window.stack.Undo(1);

        // The edited cell gets its old sum back directly, independent of path and line kind,
        // unlike the lines above it, which are moved by the difference.
        EXPECT_EQ(window.data.GetSum1(window.plan, kEdited), 20);
        EXPECT_EQ(window.data.GetSum1(window.plan, kTop), c.top);
        EXPECT_EQ(window.data.GetSum1(window.plan, kMiddle), c.middle);
        EXPECT_EQ(window.data.GetSum2(window.plan, 0), c.total);
        EXPECT_EQ(window.CellNote(CellKey(window.plan, kEdited)), "old note");
    }
}

TEST(BudgetUndo, CommitQueuesPlanAndBalanceEditsOfKnownLinesOnly) {
    struct Case {
        const char* what;
        int32_t commitKind;
        bool knownLine;
        size_t queued;
    };
    // Two conditions must both hold for an edit to be queued: its kind is plan or balance, and the
    // data model knows its line.
    const Case cases[] = {
        {"plan", kCommitPlan, true, 1},
        {"balance", kCommitBalance, true, 1},
        {"another kind", 3, true, 0},
        {"a line the model does not know", kCommitPlan, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowStub window;
        // Registering the leaf key is what makes the line known; without it the commit drops the
        // edit and queues nothing.
        if (c.knownLine) window.data.AddLeafKeyLocked(kEdited);
        CObjUPrm params = EditOf(window, {kEdited}, 0, 0, 1234);
        params.commitKind = c.commitKind;
        // A registry of its own for each case keeps Pending() from counting the edits queued by
        // the cases before.
        PlanEditRegistry registry;
        CommitCellEdit(window.data, window.BudgetId(), params, registry);
        EXPECT_EQ(registry.Pending(), c.queued);
    }
}

// A cell entry that notes when the save applies it.
class RecordedEntry final : public CDSRCObjUndoI {
public:
    // The list is held by reference, so it must outlive the entry; the tests declare it before the
    // stack and the entries.
    RecordedEntry(std::string name, int32_t kind, uint32_t key, std::vector<std::string>& applied)
        : name_(std::move(name)), kind_(kind), key_(key), applied_(applied) {}
    const char* Caption() override { return name_.c_str(); }
    int Undo() override { return 0; }
    int Redo() override { return 0; }
    // Appending the name at commit time makes the list show both which entries were applied and in
    // what order.
    int Commit() override {
        applied_.push_back(name_);
        return 1;
    }
    int32_t Kind() const override { return kind_; }
    uint32_t Key() const override { return key_; }

private:
    std::string name_;
    int32_t kind_;
    uint32_t key_;
    std::vector<std::string>& applied_;
};

// An entry that is no data-set cell.
class OtherEntry final : public UNDO::CUndoI {
public:
    // Derived straight from CUndoI, it has no kind, key or commit, which lets the tests check that
    // cell handling passes over such entries.
    const char* Caption() override { return "other"; }
    int Undo() override { return 0; }
    int Redo() override { return 0; }
};

TEST(BudgetUndo, ASaveAppliesKindThreeFirstDroppingItsKeysEarlierEntriesThenKindOneThenTheRest) {
    std::vector<std::string> applied;
    UndoStack stack;
    // The result tells whether there was a cell entry to apply: false for an empty stack and also
    // for one holding nothing but another sort of entry.
    EXPECT_FALSE(stack.ApplyCellObjects());
    stack.Push(std::make_unique<OtherEntry>());
    EXPECT_FALSE(stack.ApplyCellObjects());

    // Pushed so that the order of pushing differs from the order of applying: the removal of 5
    // comes after two entries of the same key, and the plan of 9 after the edit of 9.
    stack.Push(std::make_unique<RecordedEntry>("plan of 5", 1, 5, applied));
    stack.Push(std::make_unique<RecordedEntry>("edit of 5", 2, 5, applied));
    stack.Push(std::make_unique<RecordedEntry>("edit of 9", 2, 9, applied));
    stack.Push(std::make_unique<RecordedEntry>("removal of 5", 3, 5, applied));
    stack.Push(std::make_unique<RecordedEntry>("plan of 9", 1, 9, applied));
    EXPECT_TRUE(stack.ApplyCellObjects());
    // The removal, kind 3, goes first and cancels the plan and the edit of 5 pushed before it. Of
    // key 9 the plan, kind 1, then precedes the edit, kind 2, although it was pushed later.
    EXPECT_EQ(applied, (std::vector<std::string>{"removal of 5", "plan of 9", "edit of 9"}));
    // Applying leaves the stack as it was, the two cancelled entries included: five cell entries
    // and the other one.
    EXPECT_EQ(stack.UndoSide().size(), 6U);
}

TEST(BudgetUndo, CollectingKeysKeepsTheFirstEntryOfEachKey) {
    std::vector<std::string> applied;
    RecordedEntry first("first", 2, 5, applied);
    RecordedEntry second("second", 2, 7, applied);
    RecordedEntry third("third", 2, 5, applied);
    std::vector<CDSRCObjUndoI*> kept;
    std::unordered_set<uint32_t> keys;
    // The third entry repeats key 5 and is skipped; the kept ones stay in their given order. The
    // result holds plain pointers, so the entries must live as long as it is used.
    UndoStack_CollectKeys({&first, &second, &third}, kept, keys);
    EXPECT_EQ(kept, (std::vector<CDSRCObjUndoI*>{&first, &second}));

    WindowStub window;
    UndoStack stack;
    stack.Push(std::make_unique<Edit>(window, EditOf(window, {}, 0, 0, 0)));
    stack.Push(std::make_unique<OtherEntry>());
    std::vector<Edit*> edits;
    // An entry of another type yields a null pointer instead of being left out, so whoever walks
    // the result must check each pointer.
    UndoStack_CollectCellEdits<WindowStub>(stack.UndoSide(), edits);
    ASSERT_EQ(edits.size(), 2U);
    EXPECT_NE(edits[0], nullptr);
    EXPECT_EQ(edits[1], nullptr);
}

TEST(BudgetUndo, ACloneCopiesTheRecordUnderTheAccountingCurrencysDecimals) {
    WindowStub window;
    CObjUPrm params = EditOf(window, {kTop, kMiddle, kEdited}, 2, 20, 50);
    // Two path records beside three path keys: the clone has to copy both lists as they are,
    // without matching their lengths.
    params.pathRecords.resize(2);
    params.pathRecords[1].id = 906;
    params.commitKind = kCommitBalance;

    const std::unique_ptr<CObjUPrm> clone = CObjUPrm::Clone(params);
    ASSERT_NE(clone, nullptr);
    // The decimals come from the accounting currency's current setting, while the other fields
    // checked below come from the record.
    EXPECT_EQ(clone->Decimals(), AccountingDecimals());
    EXPECT_EQ(clone->keyPath, params.keyPath);
    ASSERT_EQ(clone->pathRecords.size(), 2U);
    EXPECT_EQ(clone->pathRecords[1].id, 906U);
    EXPECT_EQ(clone->columnId, window.plan);
    EXPECT_EQ(clone->lineKind, 2);
    EXPECT_EQ(clone->rowKey, kEdited);
    EXPECT_EQ(clone->note, "new note");
    EXPECT_EQ(clone->previousNote, "old note");
    EXPECT_EQ(clone->NewSum(), 50);
    EXPECT_EQ(clone->OldSum(), 20);
    EXPECT_EQ(clone->commitKind, kCommitBalance);

    // The clone is the caller's: changing it leaves the record alone.
    clone->SetNewSum(70);
    clone->keyPath.clear();
    EXPECT_EQ(params.NewSum(), 50);
    EXPECT_EQ(params.keyPath.size(), 3U);
}

TEST(BudgetUndo, AnEditsPathRecordsAreAppendedToAViewsPath) {
    std::deque<TFullBdjRec> edited(2);
    edited[0].id = 5;
    edited[1].id = 6;
    std::deque<TFullBdjRec> view(1);
    view[0].id = 1;
    // The edit's records come first and the view's path second; the path is extended, not
    // replaced, so 1 followed by 5, 6 gives 1, 5, 6.
    UndoStack_KeysToSet(edited, view);
    ASSERT_EQ(view.size(), 3U);
    EXPECT_EQ(view[0].id, 1U);
    EXPECT_EQ(view[1].id, 5U);
    EXPECT_EQ(view[2].id, 6U);
}

TEST(BudgetUndo, DatedEntriesAreCollectedWithinThePeriodBothEndsIncluded) {
    // The two day numbers span 29 days, with both ends belonging to the period.
    const TPeriod february(TDateRec::FromNum(53722), TDateRec::FromNum(53750));
    struct Case {
        uint16_t day;
        bool collected;
    };
    // Each end is tested with the day just outside it, so a bound that turned exclusive, or
    // reached one day too far, would fail.
    const Case cases[] = {{53721, false}, {53722, true}, {53736, true}, {53750, true}, {53751, false}};
    std::multimap<uint16_t, int32_t> entries;
    std::set<int32_t> expected;
    for (const Case& c : cases) {
        // The value differs from its key, 722 for day 53722, so the comparison shows that values
        // are collected and not days.
        entries.emplace(c.day, c.day - 53000);
        if (c.collected) expected.insert(c.day - 53000);
    }
    std::set<int32_t> collected;
    DateRange_Collect(entries, february, collected);
    EXPECT_EQ(collected, expected);
}

TEST(BudgetUndo, ACellsStyleShowsItsNoteAndItsMark) {
    struct Case {
        const char* note;
        bool marked;
        std::optional<int> style;
    };
    // A note alone gives 8192 and a mark alone 8194, but both together 8195, which neither adding
    // nor combining the bits of the other two would give. With neither there is no style at all,
    // which differs from a style of 0.
    const Case cases[] = {
        {"a note", false, 8192},   {nullptr, true, 8194},          {"a note", true, 8195},
        {"", false, std::nullopt}, {nullptr, false, std::nullopt},
    };
    for (const Case& c : cases) {
        CellTexts notes;
        std::unordered_set<uint32_t> marked;
        // A null note leaves the map without an entry while "" stores an empty text; both must
        // count as no note.
        if (c.note != nullptr) notes[42] = c.note;
        if (c.marked) marked.insert(42);
        EXPECT_EQ(CellStyle(notes, marked, 42), c.style) << (c.note ? c.note : "no note") << ", " << c.marked;
    }
}

TEST(BudgetUndo, ThePathsKeysFoldTheAncestriesOfItsRecords) {
    FT::CFullTree tree;
    // An empty path has key 0 and count 0, the same 0 from which the first level's key is folded.
    EXPECT_EQ(tree.PathKey(), std::make_pair(0U, 0U));
    EXPECT_EQ(tree.ForEachPath_CollectKeys().count, 0U);

    for (const uint32_t id : {5U, 6U}) {
        LevelRecords level;
        // The group row 905 is named as parent by element 5, whose ancestry thus becomes {5, 905};
        // level two does the same with 6 and 906.
        AddLevelRowToTree({2, 900 + id, 0, 0, "g", ""}, level);
        AddLevelRowToTree({1, id, 900 + id, 2, std::to_string(id), ""}, level);
        ASSERT_TRUE(tree.AddLevel(BuildLevel(level, false)));
    }
    ASSERT_TRUE(tree.OpenRoot());
    ASSERT_TRUE(tree.OpenLevel(2));
    // The lower key continues from the upper one, so the ids fold in the order 905, 5, 906, 6.
    const uint32_t upper = AncestryKey(0, {5, 905});
    const uint32_t lower = AncestryKey(upper, {6, 906});
    const FT::CFullTree::PathKeys keys = tree.ForEachPath_CollectKeys();
    EXPECT_EQ(keys.key, lower);
    EXPECT_EQ(keys.count, 2U);
    // The level keys are running ones: each covers the path down to its level, and the last equals
    // the key of the whole path.
    EXPECT_EQ(keys.levelKeys, (std::vector<uint32_t>{upper, lower}));
    // The 2 is the fourth value of the element's row; the group's row has 0 there, so the kind is
    // taken from the record the path ends on.
    EXPECT_EQ(keys.lastKind, 2);
    EXPECT_EQ(tree.PathKey(), std::make_pair(lower, 2U));
    std::deque<TFullBdjRec> records;
    tree.ForEachPath_CopyKeys(records);
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[1].id, 6U);
}

}  // namespace
}  // namespace velta::budget
