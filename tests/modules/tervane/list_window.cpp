/*
 * Runs the two list procedures inside their forms for the tests. A small wrapper around each
 * procedure puts the page's id into the opening event and passes the other events through
 * unchanged.
 */
#include "list_window.h"

#include <cstdint>

#include "estimates_window.h"
#include "expenditure_list.h"
#include "velta/abi/forms.h"
#include "velta/form_frame.h"
#include "velta/forms.h"
#include "velta/module.h"

namespace velta::test {

namespace {

constexpr intptr_t kExpenditurePage = 0x2000003;
constexpr intptr_t kEstimatesPage = 0x2000002;

// The window opens its page with the page's id, as the window that binds the procedure does.
int PageProc(int event, intptr_t argument) {
    return estimates::ProcTervaneExpend(event, event == kEventOpened ? kExpenditurePage : argument);
}
int EstimatesPageProc(int event, intptr_t argument) {
    return estimates::ProcTervaneRevenues(event, event == kEventOpened ? kEstimatesPage : argument);
}

rt::FormFrame<> g_frame("KSH\\wTervanePri");

rt::FormFrame<> g_estimatesFrame("KSH\\wTervaneRas");

}  // namespace

int RunExpenditureList() {
    const CFormCallback callback(PageProc);
    return rt::XRunForm(&g_frame, &callback, &rt::g_meroModule);
}

int RunEstimatesList() {
    // The bind event must come before the form runs and the release after it. The end code is
    // therefore kept in a local and returned once the release is done.
    estimates::ProcTervaneRevenues(kEventBind, 0);
    const CFormCallback callback(EstimatesPageProc);
    const int end = rt::XRunForm(&g_estimatesFrame, &callback, &rt::g_meroModule);
    estimates::ProcTervaneRevenues(kEventRelease, 0);
    return end;
}

}  // namespace velta::test
