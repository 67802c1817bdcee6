/*
 * Passes the user-field values between BRISEL's procedures and g_rubFinTable: the load clears or
 * reads them according to the editor's request mode, and the save runs the temporary-block step
 * before writing.
 */
#include "user_fields.h"

#include "editor_state.h"
#include "obligation_tables.h"
#include "velta/abi/procs/brisel.h"
#include "velta/proxies.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;
namespace brisel = decl::brisel;

rt::Proxy<brisel::s_UF_ReadDataset_> s_UF_ReadDataset_;
rt::Proxy<brisel::s_UF_ClearDataset_> s_UF_ClearDataset_;
rt::Proxy<brisel::s_UF_TmpDisTmpBlk_> s_UF_TmpDisTmpBlk_;
rt::Proxy<brisel::s_UF_SaveDatasetAbs_> s_UF_SaveDatasetAbs_;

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
    // The rcd is taken from the record buffer, so g_rubFin must already hold the obligation being
    // saved.
    s_UF_SaveDatasetAbs_(0, &ob::g_rubFinTable, ob::g_rubFin.rcd);
}

}  // namespace velta::brasko
