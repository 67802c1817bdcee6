// The register's commands on one budget or the marked ones: opening, copying, the check flag, the
// plan/fact switch and the print selection.
#include "Quilmar_statements.h"
#include "budget_tables.h"
#include "card_matching.h"
#include "full_bdj.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "plan_fact.h"
#include "register_window.h"
#include "report_cargo.h"
#include "velta/abi/procs/quentar.h"
#include "velta/abi/procs/selvan.h"
#include "velta/menus.h"
#include "velta/proxies.h"
#include "velta/site.h"
#include "velta/tables.h"

namespace velta::budget {

namespace {

namespace quentar = decl::quentar;

constexpr obligations::Statement kWriteCheckFlag = sql::Under("pQwr", "pQwrIsCheck");

// A choice in the grid opens the budget the same way as the view command, read-only.
bool ViewsOnly(int command) {
    return command == CSelvanCWindow::kView || command == static_cast<int>(CSelvanCWindow::kGrid);
}
bool PlainOpen(int command) {
    return command == CSelvanCWindow::kPlainOpen || command == CSelvanCWindow::kPlainOpenAlt;
}

}  // namespace

// Answers 0 for every event, handled or not, so the result does not tell whether a command did
// anything.
int CSelvanCWindow::RunCommand(int event) {
    switch (event) {
        case kEdit:
        case kView:
        case kPlainOpen:
        case kPlainOpenAlt:
        case static_cast<int>(kGrid):
            OpenBudget(event);
            break;
        case kCopy:
            if (CurrentRow()) CopyBudget(g_bdj.strRcd, true);
            break;
        case kCopyToStructure:
            if (CurrentRow()) {
                static rt::Proxy<decl::selvan::f_BdjTmplSelect_> f_BdjTmplSelect_;
                const int32_t structure = f_BdjTmplSelect_();
                // Structure 0 means none was chosen, and nothing is copied.
                if (structure != 0) CopyBudget(structure, false);
            }
            break;
        case kDelete:
        case kEventDeleteRequest:
            DeleteBudgets();
            break;
        case kChangeStatus:
            ChangeStatus();
            break;
        case kMove:
            MoveBudgets();
            break;
        case kCheckFlag:
            SwitchCheckFlag();
            break;
        case kMatch:
            MatchTemplatesToAnlCards(1);
            MatchPlanSumsToAnalytics(1);
            break;
        case kPlanFactSwitch:
            SwitchPlanFact();
            break;
        case kPrint:
            PrintSelection();
            break;
        default:
            break;
    }
    return 0;
}

// The plan/fact state decides which window opens. In both, a missing edit right on the check
// journal makes the window read-only whatever the command.
void CSelvanCWindow::OpenBudget(int command) {
    if (!CurrentRow()) return;
    const int16_t checkJournal = CheckJournal();
    const bool noEditRight = !JournalAllows(checkJournal, 0, 1);
    if (state_.planFact != 0) {
        CFullBdjPlan window(g_bdj.rcd, g_bdj.strRcd, kBudgetForm);
        window.SetSettings(&state_);
        if (noEditRight) window.SetReadOnly();
        // A plain open passes the check journal and shows with 0; the other commands pass the
        // budget's own journal and show with 1.
        window.SetJrn(PlainOpen(command) ? checkJournal : g_bdj.jrn).Show(PlainOpen(command) ? 0 : 1);
        return;
    }
    CFullBdj window(g_bdj.rcd, g_bdj.strRcd, kBudgetForm);
    if (noEditRight) window.SetReadOnly();
    window.SetJrn(g_bdj.jrn);
    // Edit sets the normal mode, view and the grid set read-only, and a plain open leaves the
    // window's own mode untouched.
    if (!PlainOpen(command)) window.SetViewMode(ViewsOnly(command) ? ViewMode::kReadOnly : ViewMode::kNormal);
    window.SetCnBdj(g_bdj.cntr);
    window.QuickView(command == kEdit ? 0 : 1);
}

// A copy is a new budget: it needs the create right on the journal.
void CSelvanCWindow::CopyBudget(int32_t structure, bool refresh) {
    const int16_t checkJournal = CheckJournal();
    if (!JournalAllows(checkJournal, 1, 0)) return;
    // The window starts from the current budget's number but takes the target structure, which
    // differs from the budget's own when copying to another structure. SetNewBudget then marks the
    // result as new.
    CFullBdj window(g_bdj.rcd, structure, kBudgetForm);
    if (!JournalAllows(checkJournal, 0, 1)) window.SetReadOnly();
    window.SetJrn(g_bdj.jrn);
    window.SetNewBudget(true);
    // The list is reloaded only after a successful copy within the same structure; a copy to
    // another structure leaves it alone.
    if (window.QuickView(1) && refresh) HandleCommand(kTakeSelection, 0);
}

// Only the flag is written, and only with the edit right on the budget's journal.
void CSelvanCWindow::SwitchCheckFlag() {
    if (!CurrentRow() || !JournalAllows(CheckJournal(), 0, 1)) return;
    const int32_t budget = g_bdj.rcd;
    // Any nonzero flag becomes 0, and 0 becomes 1.
    int8_t flag = g_bdj.isCheck != 0 ? 0 : 1;
    int32_t budgetId = budget;
    MeroFD flagField = DataField("Bdj_IsCheck", &flag, kTypeByteNumber);
    MeroFD budgetField = DataField("Bdj_Rcd", &budgetId, kTypeLongNumber);
    obligations::NamedQuery update(kWriteCheckFlag, {&flagField, &budgetField}, {});
    // A failed write returns before the menu tick and the row change, so neither shows a flag that
    // was not stored.
    if (!update.Run(rt::StatementUse::kChangesRows)) return;
    rt::XMnuItemCheck(kPlanFactMenu, kCheckFlag, flag);
    // The flag is set in the row buffer after the seek, because the seek may load the row anew. A
    // budget the grid does not list is skipped, its flag being already written by the statement.
    if (SeekBudget(budget)) {
        g_bdj.isCheck = flag;
        rt::XUpdate(Rows());
    }
    Refresh(false);
}

void CSelvanCWindow::SwitchPlanFact() {
    static rt::Proxy<quentar::s_LoadSaveTaskStt_> s_LoadSaveTaskStt_;
    state_.planFact = state_.planFact != 0 ? 0 : 1;
    // Templates and plan sums are matched only when the state turns on, before the new state is
    // saved; turning it off just saves.
    if (state_.planFact != 0) {
        MatchTemplatesToAnlCards(0);
        MatchPlanSumsToAnalytics(0);
    }
    // The whole state record is saved under the current user and the register's task, not the
    // switch alone.
    s_LoadSaveTaskStt_(1, 0, rt::XSystemInfo().user, kRegisterTask, &state_, sizeof state_);
}

void CSelvanCWindow::PrintSelection() {
    static rt::Proxy<quentar::s_GetRepCargo_> s_GetRepCargo_;
    static rt::Proxy<quentar::s_GetFirstMarkRcd_> s_GetFirstMarkRcd_;
    static rt::Proxy<quentar::s_GetNextMarkRcd_> s_GetNextMarkRcd_;
    auto* cargo = reinterpret_cast<BudgetReportCargo*>(s_GetRepCargo_());
    // Without a cargo or its list of pairs there is nowhere to put the selection, so the marks
    // stay and nothing is refreshed.
    if (cargo == nullptr || cargo->head[1] == 0 || cargo->pairs == nullptr) return;
    // Marks take precedence: with three budgets marked, those three are sent and the current row
    // is not added unless it is one of them. A marked budget that cannot be found is left out.
    if (MarkedCount() != 0) {
        int32_t budget = 0;
        for (uint8_t more = s_GetFirstMarkRcd_(kBudgetMarkSet, &budget); more != 0;
             more = s_GetNextMarkRcd_(kBudgetMarkSet, &budget))
            if (SeekBudget(budget)) cargo->pairs->emplace_back(g_bdj.rcd, g_bdj.strRcd);
        // The marks are cleared only after the walk, which reads the same set.
        ClearMarks();
    } else if (CurrentRow()) {
        cargo->pairs->emplace_back(g_bdj.rcd, g_bdj.strRcd);
    }
    Refresh(false);
}

}  // namespace velta::budget
