#include "list_window.h"

#include <cstdint>

#include "expenditure_list.h"
#include "velta/abi/forms.h"
#include "velta/forms.h"
#include "velta/module.h"

namespace velta::test {

namespace {

constexpr intptr_t kExpenditurePage = 0x2000003;

// The window opens its page with the page's id, as the window that binds the procedure does.
int PageProc(int event, intptr_t argument) {
    return estimates::ProcTervaneExpend(event, event == kEventOpened ? kExpenditurePage : argument);
}

class ExpenditureFrame final : public MeroBFrame {
public:
    ExpenditureFrame() : MeroBFrame("KSH\\wTervanePri", &rt::g_meroModule) {}
};
ExpenditureFrame g_frame;

}  // namespace

int RunExpenditureList() {
    const CFormCallback callback(PageProc);
    return rt::XRunForm(&g_frame, &callback, &rt::g_meroModule);
}

}  // namespace velta::test
