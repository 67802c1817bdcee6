// The register's rows as the grid draws them and the states of its menu commands.
#include "budget_tables.h"
#include "date_rec.h"
#include "register_variables.h"
#include "register_window.h"
#include "requisites_cache.h"
#include "velta/abi/procs/kavune.h"
#include "velta/menus.h"
#include "velta/proxies.h"
#include "velta/tables.h"
#include "velta/text.h"

namespace velta::budget {

namespace {

// These act on the current row, so MenuStates enables them by the presence of a record alone.
constexpr int kRowCommands[] = {CSelvanCWindow::kPlainOpen, CSelvanCWindow::kCopy, CSelvanCWindow::kDelete,
                                CSelvanCWindow::kChangeStatus};

// Status 0 in work, 1 approved, any other closed.
int StatusStyle(int32_t status) {
    constexpr int kInWork = 1;
    constexpr int kApproved = 0x202;
    constexpr int kOther = 0x103;
    if (status == 0) return kInWork;
    return status == 1 ? kApproved : kOther;
}

std::string PeriodText(uint16_t start, uint16_t end) {
    TDateRec first = TDateRec::FromNum(start);
    TDateRec last = TDateRec::FromNum(end);
    return first.FormatLong(0) + " - " + last.FormatLong(0);
}

}  // namespace

// Delete follows the record, since DeleteBudgets falls back to the current row, while Move follows
// the marks, without which MoveBudgets returns at once.
void CSelvanCWindow::MenuStates() {
    const bool hasRecord = Rows() != nullptr && rt::XHasRecord(Rows()) != 0;
    rt::XMnuItemCheck(kPlanFactMenu, kPlanFactSwitch, state_.planFact != 0 ? 1 : 0);
    rt::XMnuItemCheck(kHeaderMenu, kCheckFlag, g_bdj.isCheck != 0 ? 1 : 0);
    const int32_t marked = MarkedCount();
    bool canCreate = false;
    if (TableDescr* templates = templates_.DataSet()) {
        // Loading the current template row refills g_register.structure, which its first column is
        // bound to, so the test below must come after it. Creating needs one structure and one
        // definite journal: with 0xFFFE selected the command stays disabled.
        rt::XLoadCurrent(templates);
        canCreate = g_register.structure != 0 && state_.journal != kAllJournals;
    }
    rt::XMnuItemEnable(kCommandMenu, kCreate, canCreate ? 1 : 0);
    for (const int command : kRowCommands) rt::XMnuItemEnable(kCommandMenu, command, hasRecord ? 1 : 0);
    rt::XMnuItemEnable(kCommandMenu, kMove, marked != 0 ? 1 : 0);
    rt::XMnuItemEnable(kCommandMenu, kMarked, marked != 0 ? 1 : 0);
    rt::XMnuItemVisible(kMatchMenu, kMatch, 1);
}

void CSelvanCWindow::ShowRow() {
    static rt::Proxy<decl::kavune::s_SetRecordStyle_> s_SetRecordStyle_;
    const std::string requisites = Requisites(g_bdj.rcd);
    // An empty result leaves the row's present text alone.
    if (!requisites.empty()) rt::XStrCopy(g_register.requisites, requisites.c_str(), kRequisitesLength);
    // The style is set before the early return below, so it is applied on every call.
    s_SetRecordStyle_(0, kGrid, StatusStyle(g_bdj.stat));
    // The period text is built once per row: XUpdate stores it in the data set, and the next
    // drawing finds it filled and stops here.
    if (g_register.period[0] != '\0' || Rows() == nullptr) return;
    rt::XStrCopy(g_register.period, PeriodText(g_bdj.datStart, g_bdj.datEnd).c_str(), kPeriodTextLength);
    rt::XUpdate(Rows());
}

}  // namespace velta::budget
