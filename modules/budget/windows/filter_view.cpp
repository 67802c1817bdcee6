// The list of a budget's filter views: the user chooses the view the window filters by, makes, edits
// and deletes views; the user's choice is kept per budget in BdjNst.
#include "filter_view.h"

#include "budget_tables.h"
#include "form_runs.h"
#include "report_engine.h"
#include "velta/abi/procs/kavune.h"
#include "velta/boxes.h"
#include "velta/proc.h"
#include "velta/site.h"
#include "velta/source_file.h"
#include "velta/tables.h"

namespace velta::budget {

namespace {

constexpr uint32_t kGrid = 0x9000001;
constexpr int kListMenu = 2037;
constexpr uint32_t kUnusable = 2;
constexpr int kCurrentViewStyle = 64;
constexpr uint32_t kByBudget = 2;
constexpr int kEditMode = 1;

enum ViewListEvent : int {
    kCancelUndo = 1910,
    kEditCommand = 318,
    kNewCommand = 338,
    kDeleteCommand = 322,
};

// The user is read from the system info at each call, so each lookup and insert below goes by the
// user current at that moment.
int32_t CurrentUser() { return static_cast<int32_t>(rt::XSystemInfo().user); }

// Positions BdjNst on the user's row of the budget; false when there is none.
bool FindUserRow(int32_t budget) {
    // The lookup works in the shared record buffer: it is cleared first so that only the budget
    // and the user make up the key, and whatever g_bdjNst held before is lost.
    rt::XSelectIndex(&g_bdjNstTable, 1);
    g_bdjNst = {};
    g_bdjNst.bdjRcd = budget;
    g_bdjNst.usr = CurrentUser();
    return rt::XGetKey(&g_bdjNstTable, VELTA_SOURCE_FILE, __LINE__) != 0;
}

// The user's stored view of the budget, 0 when none.
int32_t StoredView(int32_t budget) { return FindUserRow(budget) ? g_bdjNst.accVd : 0; }

// Stores the view as the user's current one of the budget; false when the write failed.
bool StoreUserView(int32_t budget, int32_t view) {
    // A found row is still in the buffer, so only its view changes and the update writes the other
    // fields back as read. Without a row a new one is inserted for this budget and user.
    if (FindUserRow(budget)) {
        g_bdjNst.accVd = view;
        return rt::XUpdate(&g_bdjNstTable) != 0;
    }
    g_bdjNst = {budget, CurrentUser(), view, 0};
    return rt::XInsert(&g_bdjNstTable) != 0;
}

void RefreshGrid(MeroBFrame* frame) {
    if (rt::g_meroWindow != nullptr) rt::g_meroWindow->RefreshControl(frame, kGrid);
}

}  // namespace

bool CBdjFltVd::Run(int mode) { return XRunFormByMode(this, mode) != 0; }

int CBdjFltVd::OnEvent(int event, intptr_t /*argument*/) {
    switch (event) {
        case kEventOpened:
            return Open();
        case kEventMenuStates:
            SetMenuStates();
            return 0;
        case kEventRowStyle:
            ShowRowStyle();
            return 0;
        case kEventEnterAlt:
        case kEventEnter:
        case kEventOk:
        case static_cast<int>(kGrid):
            Choose();
            return 0;
        case kEventEsc:
        case kCancelUndo:
        case kEventCancel:
            Cancel();
            return 0;
        case kEditCommand:
            // EditView and DeleteView use engine_ without a check, so the handler makes sure of it
            // here, and of a current row whose number can be read.
            if (engine_ != nullptr && rt::XHasRecord(&g_bdjAccVdTable) != 0) EditView(g_bdjAccVd.rcd);
            return 0;
        case kNewCommand:
        case kEventInsertRequest:
            // View 0 asks the engine's form for a new view, so this works in an empty list too.
            if (engine_ != nullptr) EditView(0);
            return 0;
        case kDeleteCommand:
        case kEventDeleteRequest:
            if (engine_ != nullptr && rt::XHasRecord(&g_bdjAccVdTable) != 0) DeleteView();
            return 0;
        default:
            return 0;
    }
}

int CBdjFltVd::Open() {
    if (engine_ == nullptr) return 1;
    if (rt::g_meroWindow != nullptr) {
        rt::g_meroWindow->BindGrid(this, kGrid, &g_bdjAccVdTable);
        rt::g_meroWindow->SetFocus(this, kGrid, VELTA_SOURCE_FILE, __LINE__);
    }
    // The view is looked up in BdjNst, whose cursor and buffer are separate from those of the
    // list's own table set up next.
    const int32_t view = StoredView(engine_->Budget());
    rt::XSelectIndex(&g_bdjAccVdTable, kByBudget);
    g_bdjAccVd = {};
    g_bdjAccVd.bdjRcd = engine_->Budget();
    // The range is taken while the buffer holds the budget alone. Only then is the view's number
    // added to put the cursor on the user's current view.
    rt::XRange(&g_bdjAccVdTable, 1, VELTA_SOURCE_FILE, __LINE__);
    if (view != 0) {
        g_bdjAccVd.rcd = view;
        rt::XGetKey(&g_bdjAccVdTable, VELTA_SOURCE_FILE, __LINE__);
    }
    return 0;
}

void CBdjFltVd::SetMenuStates() {
    static rt::Proxy<decl::kavune::s_Mnu_ItemFlag_> s_Mnu_ItemFlag_;
    // The flag is 1 in an empty list and 0 otherwise, so both commands come back once a row
    // exists. The new command is left alone, as it needs no row.
    const int none = rt::XHasRecord(&g_bdjAccVdTable) == 0 ? 1 : 0;
    for (const int item : {kEditCommand, kDeleteCommand}) s_Mnu_ItemFlag_(kListMenu, item, kUnusable, none);
}

void CBdjFltVd::ShowRowStyle() {
    static rt::Proxy<decl::kavune::s_SetRecordStyle_> s_SetRecordStyle_;
    if (engine_ == nullptr) return;
    const int32_t row = g_bdjAccVd.rcd;
    // The stored view is looked up for each row drawn, so a changed choice shows at the next
    // redraw. With view 7 stored, row 7 gets style 64 and row 8 gets 0.
    s_SetRecordStyle_(0, kGrid, row == StoredView(engine_->Budget()) ? kCurrentViewStyle : 0);
}

void CBdjFltVd::Choose() {
    if (engine_ == nullptr) return;
    if (rt::XHasRecord(&g_bdjAccVdTable) != 0) {
        const int32_t view = g_bdjAccVd.rcd;
        StoreUserView(engine_->Budget(), view);
        // The engine is told only of a real change, so choosing the view it already filters by
        // does not make it select again.
        if (view != engine_->CurrentFilterView()) engine_->SelectFilterView(view);
    }
    // Cleared before the form ends, so that a further choice or cancel event returns at its first
    // check. An empty list also ends here, with nothing stored.
    engine_ = nullptr;
    if (rt::g_meroWindow != nullptr) rt::g_meroWindow->EndForm(kEventOk);
}

void CBdjFltVd::Cancel() {
    if (engine_ == nullptr) return;
    const int32_t stored = StoredView(engine_->Budget());
    // Nothing to restore, so the engine pointer stays set. If the engine filters by 5 and 3 is
    // stored, 3 is selected again and the pointer cleared.
    if (engine_->CurrentFilterView() == stored) return;
    engine_->SelectFilterView(stored);
    engine_ = nullptr;
}

void CBdjFltVd::EditView(int32_t view) {
    engine_->Show(view, kEditMode);
    RefreshGrid(this);
}

// The view's marks, its row and, when it was the user's view, the user's view moved on to the first
// one left (none: cleared) are one write.
void CBdjFltVd::DeleteView() {
    if (rt::XQueryBoxStr("Внимание", "Вы действительно хотите удалить шаблон фильтра-\"%s\"", 0, 0, g_bdjAccVd.nm) !=
        kEventOk)
        return;
    // View, budget and bookmark are taken before the marks are replaced, because the later steps
    // need them whatever happens to the record buffer meanwhile.
    const int32_t view = g_bdjAccVd.rcd;
    const int32_t budget = engine_->Budget();
    const int64_t row = rt::XBookmark(&g_bdjAccVdTable);
    rt::TableTransaction transaction(&g_bdjAccVdTable);
    if (!transaction.IsOpen() || !ReplaceViewMarks(view, budget, {})) return;
    // XDelete removes the current record, so the cursor must be back on the view's row first.
    rt::XGotoBookmark(&g_bdjAccVdTable, row);
    if (rt::XDelete(&g_bdjAccVdTable) == 0) return;
    // Stays -1 when another view was the user's, and the engine is then left alone. If the user's
    // view 5 is deleted and 3 is the first left, next is 3; with none left it is 0.
    int32_t next = -1;
    if (view == StoredView(budget)) {
        rt::XTop(&g_bdjAccVdTable);
        next = rt::XNext(&g_bdjAccVdTable) != 0 ? g_bdjAccVd.rcd : 0;
        if (!StoreUserView(budget, next)) return;
    }
    if (transaction.Commit() != 1) return;
    // The engine changes its view only after the commit, so a failed delete leaves it filtering as
    // before.
    if (next >= 0) engine_->SelectFilterView(next);
    RefreshGrid(this);
}

}  // namespace velta::budget
