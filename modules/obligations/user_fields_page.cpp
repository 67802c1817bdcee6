/*
 * Puts BRISEL's procedures behind one event handler. The editor is offered the event first, and
 * only an event it leaves is looked at for linking or unlinking. The handler keeps no state of its
 * own, so whether the table has user fields is asked again at each step that depends on it.
 */
#include "user_fields_page.h"

#include "velta/abi/procs/brisel.h"
#include "velta/controls.h"
#include "velta/menus.h"
#include "velta/proxies.h"

namespace velta::obligations {
namespace {

namespace brisel = decl::brisel;

constexpr uint32_t kPages = 0x1000001;
constexpr uint32_t kUserFieldsPage = 0x2000005;
constexpr uint32_t kUserFieldsGrid = 0x9000005;
constexpr int kEditValue = 317;

rt::Proxy<brisel::s_UF_Present_> s_UF_Present_;
rt::Proxy<brisel::s_UF_ProcEdit_> s_UF_ProcEdit_;
rt::ConstructorProxy<brisel::s_UF_LinkEdit_, rt::CountAt::Before> s_UF_LinkEdit_;
rt::DestructorProxy<brisel::s_UF_UnlinkEdit_, brisel::s_UF_LinkEdit_, rt::CountAt::Before> s_UF_UnlinkEdit_;

}  // namespace

int UserFieldsPageProc(MeroBFrame* form, TableDescr* table, int event, intptr_t argument) {
    auto present = [table] { return s_UF_Present_(table) != 0; };
    // The tests run from left to right, so the editor gets no event while another page is active
    // or the table has no user fields.
    if (rt::XBmActivePage(form, kPages) == kUserFieldsPage && present() && s_UF_ProcEdit_(event, argument) != 0)
        return 1;
    if (event == kEventBind) {
        const bool shown = present();
        XShowCtl(form, kUserFieldsPage, shown);
        if (shown)
            s_UF_LinkEdit_(table, rt::XCurFrame(), kUserFieldsGrid, 0x600005a, 0x600005c, 0x600005b, kEditValue,
                           0x600005d);
    } else if (event == kEventRelease && present()) {
        s_UF_UnlinkEdit_();
    }
    return 0;
}

}  // namespace velta::obligations
