#include "budget_picker.h"

#include "budget_tables.h"
#include "form_runs.h"
#include "velta/menus.h"
#include "velta/text.h"

namespace velta::budget {

namespace {

// Opening for editing, creating, opening, deleting, copying, printing the marked, the status, moving.
constexpr CSelvanCWindow::Command kHiddenCommands[] = {
    CSelvanCWindow::kEdit, CSelvanCWindow::kCreate, CSelvanCWindow::kPlainOpen,    CSelvanCWindow::kDelete,
    CSelvanCWindow::kCopy, CSelvanCWindow::kMarked, CSelvanCWindow::kChangeStatus, CSelvanCWindow::kMove};

}  // namespace

CSelvanCWDiction::CSelvanCWDiction() : CSelvanCWindow(kBudgetPickerForm) {}

int32_t CSelvanCWDiction::SetGridKey(int32_t key) {
    const int32_t previous = gridKey_;
    gridKey_ = key;
    return previous;
}

bool CSelvanCWDiction::TakeCurrentRow() {
    if (!CurrentRow()) return false;
    budget_ = g_bdj.rcd;
    structure_ = g_bdj.strRcd;
    journal_ = g_bdj.jrn;
    std::string number = g_bdj.nmr;
    std::string structureName = g_bdjStr.nm;
    text_ = std::string(rt::XStrTrim(number.data())) + "." + rt::XStrTrim(structureName.data());
    return true;
}

int CSelvanCWDiction::OnEvent(int event, intptr_t argument) {
    if (event == kEventOpened) {
        if (CSelvanCWindow::OnEvent(event, argument) == 1) return 1;
        for (const Command command : kHiddenCommands) rt::XMnuItemVisible(kCommandMenu, command, 0);
        rt::XMnuItemVisible(kHeaderMenu, kChangeStatus, 0);
        return 0;
    }
    // A row marked in the grid (its number negative) stays the register's.
    if (event == kEdit || (event == static_cast<int>(kGrid) && argument >= 0)) {
        // A row picked in the grid becomes its current row first.
        if (argument != 0) PositionGrid(event, argument);
        if (TakeCurrentRow()) IMeroWindow_EndFrame(this, kEventOk);
        return 0;
    }
    return CSelvanCWindow::OnEvent(event, argument);
}

bool CSelvanCWDiction::Select() {
    CSelvanCWindow::SetGridKey(gridKey_);
    return RunInTaskContext(1);
}

}  // namespace velta::budget
