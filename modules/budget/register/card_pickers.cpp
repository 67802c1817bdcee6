/*
 * Runs the register's budget grid as a modal chooser. The structure, dates and journal kept by the
 * constructor go into the register's module variables when the form opens, and OpenRange then
 * lists budgets by them. Later events pass through PickerEvent first: it swallows some commands,
 * ends the form with the chosen number on a grid choice and leaves the rest to the base window.
 */
#include "card_pickers.h"

#include "budget_tables.h"
#include "form_runs.h"
#include "register_variables.h"

namespace velta::budget {

CSelvanCCntrWindow::CSelvanCCntrWindow(int32_t structure, int16_t journal, const TDateRec& from, const TDateRec& to,
                                       const char* form)
    : CSelvanCWindow(form), structure_(structure), journal_(journal), from_(from), to_(to) {}

void CSelvanCCntrWindow::SetRange(bool withJournal) {
    g_register.structure = structure_;
    g_register.dateFrom = from_.GetDateNum();
    g_register.dateTo = to_.GetDateNum();
    if (withJournal) TaskState().journal = static_cast<uint16_t>(journal_);
}

int CSelvanCCntrWindow::PickerEvent(int event, intptr_t argument) {
    // Opening, deleting and creating budgets, and the plan/fact switch, whose save would write this
    // picker's zeroed state over the user's register state.
    constexpr int kIgnored[] = {kPlainOpen,          kDelete,        kCreate, kEventDeleteRequest,
                                kEventInsertRequest, kPlanFactSwitch};
    for (const int ignored : kIgnored)
        if (event == ignored) return 0;
    // A row marked in the grid (its number negative) stays the register's.
    if (event != static_cast<int>(kGrid) || argument < 0) return -1;
    // Argument 0 takes the row the grid already stands on; a positive one moves the grid there
    // first.
    if (argument != 0) PositionGrid(event, argument);
    if (CurrentRow()) {
        chosen_ = g_bdj.rcd;
        IMeroWindow_EndFrame(this, kEventOk);
    }
    return 0;
}

int CSelvanCCntrWindow::OnEvent(int event, intptr_t argument) {
    if (event == kEventOpened) {
        SetRange(true);
        return OpenRange(event, argument, kJournalInRange, true);
    }
    const int answer = PickerEvent(event, argument);
    // An answer of 0 stops the event here, and -1 sends it on to the register window.
    return answer >= 0 ? answer : CSelvanCWindow::OnEvent(event, argument);
}

bool CSelvanCCntrWindow::Select() {
    SetGridKey(kStructureInRange);
    return XRunFormByMode(this, 0) == kEventOk;
}

CSelvanCDictWindow::CSelvanCDictWindow(int32_t structure, const TDateRec& from, const TDateRec& to, const char* form)
    : CSelvanCCntrWindow(structure, 0, from, to, form) {}

int CSelvanCDictWindow::OnEvent(int event, intptr_t argument) {
    if (event == kEventOpened) {
        // The constructor passed 0 as the journal, so the module's journal is left as it is.
        SetRange(false);
        return OpenRange(event, argument, kStructureInRange, false);
    }
    return CSelvanCCntrWindow::OnEvent(event, argument);
}

}  // namespace velta::budget
