// The filter form over the report engine: the report base's tree rows in an outline, each marked in
// mark set 2911 under its path key, and their save as the marks of the engine's current view.
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "budget_tables.h"
#include "level_records.h"
#include "obligation_tables.h"
#include "report_engine.h"
#include "report_texts.h"
#include "velta/abi/procs/kavune_outline.h"
#include "velta/abi/procs/quentar.h"
#include "velta/boxes.h"
#include "velta/module.h"
#include "velta/outline_key.h"
#include "velta/proc.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/saved_state.h"
#include "velta/source_file.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "window_variables.h"

namespace velta::budget {

namespace {

namespace kavune = decl::kavune;
using enum kavune::OutlineMessage;
namespace quentar = decl::quentar;

constexpr uint32_t kGrid = 0x9000001;
constexpr uint32_t kNameControl = 0x6000001;
constexpr uint32_t kByLevel = 2;
constexpr uint32_t kByParent = 3;
constexpr uint32_t kByPath = 4;
// Bounds the walk to a parent, so rows whose parent keys form a loop cannot hang the outline.
constexpr int kMaxClimb = 10;
constexpr int kOutlineKind = 8;
constexpr int kSendOption = 4;
constexpr size_t kRowTextChars = 250;
constexpr uint8_t kChecked = 161;
// Where the saved row begins in the node's key. With its four bytes, a key shorter than 8 holds no
// position to restore.
constexpr unsigned kBookmarkOffset = 4;

enum FilterFormEvent : int {
    kBackToRow = 5501,
    kMarkAll = 1905,
    kClearAll = 1906,
    kToggleSpace = 32,
    kToggleInsert = 490,
    kToggleCommand = 1904,
    kRefreshList = 336,
};

// The outline's callback is a plain function without an object, so the open form is reached
// through this pointer. OpenFilterOutline sets it and kEventClosing clears it; in between it must
// point to a living form.
CBldBdjTreeAndCrc32* g_openFilterForm = nullptr;

int FilterOutlineProc(int message, kavune::OutlineNode* node) {
    return g_openFilterForm != nullptr ? g_openFilterForm->FilterOutline(message, node) : 0;
}

void ClearMarkSet() {
    static rt::Proxy<quentar::s_ClearMarks_> s_ClearMarks_;
    s_ClearMarks_(CBldBdjTreeAndCrc32::kMarkSet);
}

// Copies the path keys out of the mark set in one walk, so the save no longer depends on the set
// while it writes.
std::vector<int32_t> MarkedPaths() {
    static rt::Proxy<quentar::s_GetFirstMarkRcd_> s_GetFirstMarkRcd_;
    static rt::Proxy<quentar::s_GetNextMarkRcd_> s_GetNextMarkRcd_;
    std::vector<int32_t> paths;
    int32_t path = 0;
    for (uint8_t more = s_GetFirstMarkRcd_(CBldBdjTreeAndCrc32::kMarkSet, &path); more != 0;
         more = s_GetNextMarkRcd_(CBldBdjTreeAndCrc32::kMarkSet, &path))
        paths.push_back(path);
    return paths;
}

// Index 2 current, the base restricted to the tree rows; the position is kept.
void RestrictToTreeRows(TableDescr* base) {
    // The position is taken before the index changes and put back after the range is set. A
    // bookmark of 0 stands for no position.
    const int64_t back = rt::XHasRecord(base) != 0 ? rt::XBookmark(base) : 0;
    rt::XSelectIndex(base, kByLevel);
    // The range of one field takes its value from the record buffer: BdjR_Typ, the first field of
    // index 2, must be 0 before XRange is called.
    g_bdjRepEx.typ = 0;
    rt::XRange(base, 1, VELTA_SOURCE_FILE, __LINE__);
    if (back != 0) rt::XGotoBookmark(base, back);
}

// The window library's state of the outline: Enter and a row's activation save the view only while
// its cursor stands on a line.
bool OutlineOnLine(const void* outline) {
    return outline != nullptr &&
           (static_cast<const kavune::OutlineRecord*>(outline)->state & kavune::kOutlineOnLine) != 0;
}

void ShowOutline(void* outline) {
    static rt::Proxy<kavune::s_Otl_Show_> s_Otl_Show_;
    if (outline != nullptr) s_Otl_Show_(outline);
}

}  // namespace

// Deletes the view's marks for the budget and inserts the given paths in their place. It opens no
// transaction, so the caller needs one around it: a failed insert leaves the old marks deleted and
// only part of the new ones written.
bool ReplaceViewMarks(int32_t view, int32_t budget, std::span<const int32_t> paths) {
    rt::XSelectIndex(&g_bdjAccTable, 1);
    g_bdjAcc = {};
    g_bdjAcc.usr = view;
    g_bdjAcc.bdjRcd = budget;
    // An empty range answers 0 as well: the view may have no marks yet.
    rt::XRange(&g_bdjAccTable, 2, VELTA_SOURCE_FILE, __LINE__);
    // Runs under the range on view and budget set just above, which keeps the marks of other views
    // and budgets out of the deletion.
    rt::XDeleteAll(&g_bdjAccTable);
    bool written = true;
    for (const int32_t path : paths) {
        g_bdjAcc = {};
        g_bdjAcc.usr = view;
        g_bdjAcc.bdjRcd = budget;
        g_bdjAcc.crcRcd = path;
        if (rt::XInsert(&g_bdjAccTable) == 0) {
            written = false;
            // Leaves the loop instead of returning, so the range below is lifted after a failure
            // as well.
            break;
        }
    }
    rt::XRange(&g_bdjAccTable, 0, VELTA_SOURCE_FILE, __LINE__);
    return written;
}

int CBldBdjTreeAndCrc32::OnEvent(int event, intptr_t /*argument*/) {
    switch (event) {
        case kEventBind:
            // Ties the name control to the view record's field. SaveFilterView therefore finds the
            // typed name in g_bdjAccVd.
            if (rt::g_meroWindow != nullptr)
                rt::g_meroWindow->BindControl(this, kNameControl, obligations::FieldOf(g_bdjAccVdTable, "BdjAcc_Nm"));
            return 0;
        case kEventOpened:
            OpenFilterOutline();
            return 0;
        case kEventClosing:
            // Cleared before the outline is destroyed, so a message sent during the destruction is
            // answered with 0 and does not reach the form.
            g_openFilterForm = nullptr;
            if (filterOutline_ != nullptr) {
                static rt::Proxy<kavune::s_Otl_Destroy_> s_Otl_Destroy_;
                s_Otl_Destroy_(filterOutline_);
                filterOutline_ = nullptr;
            }
            // The report base stays open after the form closes, so the restriction to tree rows
            // has to be lifted here.
            if (reportBase_ != nullptr) rt::XRange(reportBase_, 0, VELTA_SOURCE_FILE, __LINE__);
            formBookmark_ = 0;
            return 0;
        case kEventCurrentRowChanged:
            // Remembers the row the user stands on. Outline messages move the base's position, and
            // ReturnToFormBookmark brings it back before a mark is toggled.
            if (reportBase_ != nullptr && rt::XHasRecord(reportBase_) != 0) formBookmark_ = rt::XBookmark(reportBase_);
            if (rt::g_meroWindow != nullptr) rt::g_meroWindow->SendCommandEx(kBackToRow, kSendOption);
            return 0;
        case kEventMenuStates:
        case kBackToRow:
            ReturnToFormBookmark();
            return 0;
        case kMarkAll: {
            static rt::Proxy<quentar::s_MarkAllRecordsRcd_> s_MarkAllRecordsRcd_;
            if (reportBase_ != nullptr)
                s_MarkAllRecordsRcd_(kMarkSet, reportBase_, obligations::FieldOf(g_bdjRepExTable, "BdjR_CRCRcd"));
            ShowOutline(filterOutline_);
            return 0;
        }
        case kClearAll:
            ClearMarkSet();
            ShowOutline(filterOutline_);
            return 0;
        case kToggleSpace:
        case kToggleInsert:
        case kToggleCommand:
        case kEventToggleMark:
            // The keys and the menu command also post a list refresh; kEventToggleMark does not.
            ToggleFilterMark(event != kEventToggleMark);
            return 0;
        case kEventEnterAlt:
        case kEventOk:
            return SaveFilterView();
        // Unlike the OK events above, Enter and a row's activation do nothing unless the outline's
        // cursor is on a line.
        case kEventEnter:
        case kGrid:
            return OutlineOnLine(filterOutline_) ? SaveFilterView() : 0;
        default:
            return 0;
    }
}

// Builds the outline in a fixed order: fill the base, load the view's marks into the mark set,
// restrict the base to tree rows, then create the outline over it. The marks go first because
// their lookup needs index 4, while the outline's callback walks index 2.
void CBldBdjTreeAndCrc32::OpenFilterOutline() {
    static rt::Proxy<kavune::s_Otl_Create_> s_Otl_Create_;
    static rt::Proxy<kavune::s_Otl_MakeVisible_> s_Otl_MakeVisible_;
    static rt::Proxy<kavune::s_OutLine_SetBegin_> s_OutLine_SetBegin_;
    if (rt::g_meroWindow != nullptr) rt::g_meroWindow->SetFocus(this, kGrid, VELTA_SOURCE_FILE, __LINE__);
    if (reportBase_ == nullptr || rt::YSize(reportBase_) == 0) FillReportTree();
    // View 0 is a new one, so neither a name nor marks may carry over from a view handled earlier.
    if (currentView_ == 0) {
        rt::XClearRecord(&g_bdjAccVdTable);
        marks_.clear();
    }
    // Set before the outline is created, since FilterOutlineProc answers 0 as long as this is
    // null.
    g_openFilterForm = this;
    ClearMarkSet();
    // The base can still be null here: FillReportTree opens none when rows are written directly,
    // and opening can fail.
    if (reportBase_ == nullptr) return;
    rt::XSelectIndex(reportBase_, kByPath);
    for (const uint32_t key : marks_) {
        // Index 4 is type and path key. Clearing the record sets the type to 0, so only a tree row
        // can match. A stored path that the base no longer has is skipped and gets no mark.
        g_bdjRepEx = {};
        g_bdjRepEx.crcRcd = static_cast<int32_t>(key);
        if (rt::XGetKey(reportBase_, VELTA_SOURCE_FILE, __LINE__) != 0) MarkPath(g_bdjRepEx.crcRcd, 1);
    }
    g_bdjRepEx = {};
    RestrictToTreeRows(reportBase_);
    // The name is the one OpenReportBase gave the base, with the same engine number, which is how
    // the outline comes to this engine's rows.
    filterOutline_ = s_Otl_Create_(NumberedName("m_BdjRepEx").c_str(), FilterOutlineProc, kOutlineKind, kGrid, this,
                                   rt::g_meroModule);
    s_Otl_MakeVisible_(filterOutline_, -1);
    s_OutLine_SetBegin_(filterOutline_);
}

void CBldBdjTreeAndCrc32::ReturnToFormBookmark() {
    if (formBookmark_ != 0 && reportBase_ != nullptr) rt::XGotoBookmark(reportBase_, formBookmark_);
}

// Flips the current row and passes the new state on to its ancestors and its subtree. Key and
// bookmark are taken first, because the marking walks move the base and overwrite g_bdjRepEx.
void CBldBdjTreeAndCrc32::ToggleFilterMark(bool postRefresh) {
    if (reportBase_ == nullptr) return;
    ReturnToFormBookmark();
    if (rt::XHasRecord(reportBase_) == 0) return;
    const int64_t row = rt::XBookmark(reportBase_);
    const int32_t key = g_bdjRepEx.crcRcd;
    // Decided once from the row itself, so all three calls get the same state: an unmarked row
    // sends 1, a marked one 0.
    const int mark = IsPathMarked(key) ? 0 : 1;
    MarkAncestors(static_cast<uint32_t>(key), mark);
    MarkPath(key, mark);
    MarkSubtree(static_cast<uint32_t>(key), mark);
    // The walks leave another index current and the range off.
    rt::XGotoBookmark(reportBase_, row);
    // Comes after the bookmark, since RestrictToTreeRows keeps whatever position it finds.
    RestrictToTreeRows(reportBase_);
    if (postRefresh && rt::g_meroWindow != nullptr) rt::g_meroWindow->PostCommand(kRefreshList);
    ShowOutline(filterOutline_);
}

// Answers 1 when the save was refused or failed and 0 otherwise. The view's record and its marks
// go into one transaction, and the form's own state changes only after the commit.
int CBldBdjTreeAndCrc32::SaveFilterView() {
    // An edited view that is gone has nothing to save into.
    if (currentView_ != 0 && rt::XHasRecord(&g_bdjAccVdTable) == 0) return 0;
    // A name made only of blanks counts as empty. The focus goes back to the name so that it can
    // be filled in.
    if (TrimmedName(g_bdjAccVd.nm).empty()) {
        rt::XMessBoxStr("Внимание", "Не заполнено наименование!", 0, 0);
        if (rt::g_meroWindow != nullptr) rt::g_meroWindow->SetFocus(this, kNameControl, VELTA_SOURCE_FILE, __LINE__);
        return 1;
    }
    const std::vector<int32_t> paths = MarkedPaths();
    // Each early return below leaves without Commit, which rolls back the view's record together
    // with its marks.
    rt::TableTransaction transaction(&g_bdjAccVdTable);
    if (!transaction.IsOpen()) return 1;
    g_bdjAccVd.bdjRcd = budget_;
    int32_t view = currentView_;
    if (view != 0) {
        if (rt::XUpdate(&g_bdjAccVdTable) == 0) return 1;
    } else {
        // A view saved under 0 would be taken for a new one at every later save.
        g_bdjAccVd.rcd = 0;
        // Yields the id for the new view, with 0 meaning failure. It is needed before the insert,
        // as both the record and its marks carry it.
        view = maltorn::s_InsertRecordPrm_(&g_bdjAccVdTable, VELTA_SOURCE_FILE, __LINE__);
        g_bdjAccVd.rcd = view;
        if (view == 0 || rt::XInsert(&g_bdjAccVdTable) == 0) return 1;
    }
    if (!ReplaceViewMarks(view, budget_, paths) || transaction.Commit() != 1) return 1;
    // Reached only after a successful commit. Following a failed save, currentView_ and marks_
    // still describe the earlier view, and the mark set keeps the user's choice for another try.
    currentView_ = view;
    marks_.clear();
    for (const int32_t path : paths) marks_.insert(static_cast<uint32_t>(path));
    ClearMarkSet();
    if (rt::g_meroWindow != nullptr) rt::g_meroWindow->EndForm(kEventOk);
    return 0;
}

// Finds the first row with this level and parent and stands on it; without one it returns to where
// it was. Index 2 must be current, because the range of three fields covers its type, level and
// parent key. For level 3 under parent 70 the range is (0, 3, 70).
bool CBldBdjTreeAndCrc32::SeekFirstChild(int32_t level, int32_t parent) {
    TableDescr* base = reportBase_;
    const int64_t back = rt::XHasRecord(base) != 0 ? rt::XBookmark(base) : 0;
    g_bdjRepEx = {};
    g_bdjRepEx.treeLev = level;
    g_bdjRepEx.crcPRcd = parent;
    rt::XRange(base, 3, VELTA_SOURCE_FILE, __LINE__);
    rt::XTop(base);
    const bool found = rt::XNext(base) != 0;
    const int64_t first = found ? rt::XBookmark(base) : back;
    g_bdjRepEx.typ = 0;
    // Widened back to all tree rows before the move, so that later sibling reads are not confined
    // to this parent.
    rt::XRange(base, 1, VELTA_SOURCE_FILE, __LINE__);
    if (first != 0) rt::XGotoBookmark(base, first);
    return found;
}

// Goes to the tree row with this path key through index 4 and ends with index 2 current. The
// bookmark carries the row across the index change. After a miss the old position is not put back;
// that is left to the caller.
bool CBldBdjTreeAndCrc32::SeekPath(int32_t pathKey) {
    TableDescr* base = reportBase_;
    rt::XSelectIndex(base, kByPath);
    g_bdjRepEx = {};
    g_bdjRepEx.crcRcd = pathKey;
    const bool found = rt::XGetKey(base, VELTA_SOURCE_FILE, __LINE__) != 0;
    const int64_t row = found ? rt::XBookmark(base) : 0;
    rt::XSelectIndex(base, kByLevel);
    if (found) rt::XGotoBookmark(base, row);
    return found;
}

// Follows parent keys upwards until the row's level is no deeper than asked. From level 4 to level
// 2 it takes two steps. A missing parent or the tenth step ends it early.
void CBldBdjTreeAndCrc32::ClimbToLevel(int32_t level) {
    for (int step = 0; step < kMaxClimb && g_bdjRepEx.treeLev > level; ++step)
        if (!SeekPath(g_bdjRepEx.crcPRcd)) return;
}

// Answers the outline's requests by comparing the level asked for with the level of the base's
// current row: deeper means its children, the same means its siblings, shallower means its
// ancestors. Moving requests answer 1 when the base stands on the row wanted. Those that reach the
// common end with 0 go back to the starting row.
int CBldBdjTreeAndCrc32::FilterOutline(int message, kavune::OutlineNode* node) {
    TableDescr* base = reportBase_;
    if (base == nullptr || node == nullptr) return 0;
    const auto level = static_cast<int32_t>(node->level);
    const bool positioned = rt::XHasRecord(base) != 0;
    const int64_t start = positioned ? rt::XBookmark(base) : 0;
    const int32_t current = positioned ? g_bdjRepEx.treeLev : 0;
    const int32_t parent = positioned ? g_bdjRepEx.crcPRcd : 0;
    const int32_t self = positioned ? g_bdjRepEx.crcRcd : 0;
    // The seeks and ranges below take the type from this buffer, so 0 keeps them among the tree
    // rows.
    g_bdjRepEx.typ = 0;
    // A sibling read on the same index: the row of the same level under the same parent.
    const auto sibling = [&](int read, int32_t owner) {
        // XNext and XPrev run on past the end of a family into another parent or level, so a
        // successful read alone does not prove a sibling.
        return read != 0 && g_bdjRepEx.treeLev == level && g_bdjRepEx.crcPRcd == owner ? 1 : 0;
    };
    int answer = 0;
    switch (message) {
        case kOtlOpenFirst:
            if (level == 1) {
                rt::XTop(base);
                return sibling(rt::XNext(base), 0);
            }
            // With the current row on level 2, a request for level 3 opens its children, level 2
            // goes to the first of its own siblings, and level 1 to its parent.
            if (level > current) {
                answer = SeekFirstChild(level, self) ? 1 : 0;
            } else if (level < current) {
                answer = SeekPath(parent) ? 1 : 0;
            } else {
                answer = SeekFirstChild(level, parent) ? 1 : 0;
            }
            break;
        case kOtlOpenLast: {
            // The rows of a level under one parent follow each other in index 2: the last of the run.
            if (level == 1 || level > current) {
                if (!SeekFirstChild(level, level == 1 ? 0 : self)) break;
            } else if (level < current) {
                ClimbToLevel(level);
            }
            const int32_t owner = g_bdjRepEx.crcPRcd;
            // The read that ends the run has already left it, so the last good bookmark is kept
            // and returned to.
            int64_t last = rt::XBookmark(base);
            while (sibling(rt::XNext(base), owner) != 0) last = rt::XBookmark(base);
            rt::XGotoBookmark(base, last);
            answer = 1;
            break;
        }
        case kOtlNext:
            if (level == current) {
                answer = sibling(rt::XNext(base), parent);
            } else if (level < current) {
                // From level 3 with level 1 asked, two steps up reach the ancestor, and the
                // following read gives that ancestor's next sibling.
                ClimbToLevel(level);
                const int32_t owner = g_bdjRepEx.crcPRcd;
                answer = sibling(rt::XNext(base), owner);
            } else {
                answer = SeekFirstChild(level, self) ? 1 : 0;
                // Tells the outline the level of the row the base now stands on; a row level of 0
                // is passed on as 1.
                node->level = static_cast<uint16_t>(g_bdjRepEx.treeLev != 0 ? g_bdjRepEx.treeLev : 1);
            }
            break;
        case kOtlPrevious:
            answer = level == current ? sibling(rt::XPrev(base), parent) : (SeekPath(parent) ? 1 : 0);
            break;
        case kOtlHasNoChildren: {
            rt::XSelectIndex(base, kByParent);
            // Index 3 is type and parent key, so one lookup with the row's own key as the parent
            // finds any child, whatever its level. The answer is inverted: 1 means no children.
            // Index and position are put back here because this case returns past the common end.
            g_bdjRepEx.crcPRcd = self;
            const bool children = rt::XGetKey(base, VELTA_SOURCE_FILE, __LINE__) != 0;
            rt::XSelectIndex(base, kByLevel);
            if (start != 0) rt::XGotoBookmark(base, start);
            return children ? 0 : 1;
        }
        case kOtlBackToDepth:
            return rt::XLoadCurrent(base);
        case kOtlSavePosition: {
            if (level < current) {
                // The position wanted is that of an ancestor. The base is stored, climbed, read
                // for its bookmark and restored, so the outline's current row does not change.
                s_StoreBaseStt(base);
                ClimbToLevel(level);
            }
            const auto row = static_cast<int32_t>(rt::XBookmark(base));
            if (level < current) s_RestBaseStt(base);
            // Saved as four bytes, the same size kOtlRestorePosition copies back out.
            return rt::OtlMsgBuf_Append(node, &row, sizeof row);
        }
        case kOtlPushPosition:
            s_StoreBaseStt(base);
            return 0;
        case kOtlPopPosition:
            s_RestBaseStt(base);
            return 0;
        case kOtlCaption: {
            // Reads the row again, because the type in the buffer was overwritten above.
            rt::XLoadCurrent(base);
            const std::string text = TrimmedName(g_bdjRepEx.cd) + "." + TrimmedName(g_bdjRepEx.nm);
            // The node keeps only a pointer, so the text goes into a global buffer that outlives
            // this call. Code 12 and name Travel give "12.Travel"; trimming drops the blanks that
            // right-justify the code.
            rt::XStrCopy(g_bdjAnl, CutToChars(text, kRowTextChars).c_str(), sizeof g_bdjAnl);
            g_bdjChk = IsPathMarked(g_bdjRepEx.crcRcd) ? kChecked : 0;
            node->caption = g_bdjAnl;
            return 0;
        }
        case kOtlRestorePosition: {
            if (node->keyLength < kBookmarkOffset + sizeof(int32_t)) return 0;
            int32_t row = 0;
            std::memcpy(&row, rt::OtlMsgBuf_At(node, kBookmarkOffset), sizeof row);
            return rt::XGotoBookmark(base, row);
        }
        case kOtlAsk111:
            return 1;
        default:
            return 0;
    }
    // A move that failed must not shift the outline's place in the base.
    if (answer == 0 && start != 0) rt::XGotoBookmark(base, start);
    return answer;
}

}  // namespace velta::budget
