#include "user_fields.h"

#include "editor_state.h"
#include "form.h"
#include "obligation_tables.h"
#include "velta/abi/procs/brisel.h"
#include "velta/controls.h"
#include "velta/menus.h"
#include "velta/proxies.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;
namespace b = decl::brisel;

constexpr uint32_t kUserFieldsGrid = 0x9000005;
constexpr int kShowUserFields = 60500;
constexpr int kHideUserFields = 60501;
constexpr int kEditValue = 317;

rt::Proxy<b::s_UF_Present_> s_UF_Present_;
rt::Proxy<b::s_UF_ReadDataset_> s_UF_ReadDataset_;
rt::Proxy<b::s_UF_ClearDataset_> s_UF_ClearDataset_;
rt::Proxy<b::s_UF_TmpDisTmpBlk_> s_UF_TmpDisTmpBlk_;
rt::Proxy<b::s_UF_SaveDatasetAbs_> s_UF_SaveDatasetAbs_;
rt::Proxy<b::s_UF_ProcEdit_> s_UF_ProcEdit_;
rt::ConstructorProxy<b::s_UF_LinkEdit_, rt::CountAt::Before> s_UF_LinkEdit_;
rt::DestructorProxy<b::s_UF_UnlinkEdit_, b::s_UF_LinkEdit_, rt::CountAt::Before> s_UF_UnlinkEdit_;

bool Present() { return s_UF_Present_(&ob::g_rubFinTable) != 0; }

}  // namespace

void LoadRfoUserFields() {
    if (g_editor.request.mode == kRfoNew) {
        s_UF_ClearDataset_(&ob::g_rubFinTable);
    } else {
        s_UF_ReadDataset_(0, &ob::g_rubFinTable);
    }
}

void SaveRfoUserFields() {
    s_UF_TmpDisTmpBlk_();
    s_UF_SaveDatasetAbs_(0, &ob::g_rubFinTable, ob::g_rubFin.rcd);
}

int UserFieldsPageProc(int event, intptr_t argument) {
    MeroBFrame* form = ObligationForm();
    if (rt::XBmActivePage(form, kPages) == kUserFieldsPage && Present() && s_UF_ProcEdit_(event, argument) != 0)
        return 1;
    if (event == kShowUserFields) {
        const bool present = Present();
        XShowCtl(form, kUserFieldsPage, present);
        if (present)
            s_UF_LinkEdit_(&ob::g_rubFinTable, rt::XCurFrame(), kUserFieldsGrid, 0x600005a, 0x600005c, 0x600005b,
                           kEditValue, 0x600005d);
    } else if (event == kHideUserFields && Present()) {
        s_UF_UnlinkEdit_();
    }
    return 0;
}

}  // namespace velta::brasko
