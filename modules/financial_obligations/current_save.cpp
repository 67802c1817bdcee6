/*
 * Saves the open obligation through the document service and tells whether its row exists yet,
 * both by way of the shared g_editor.
 */
#include "current_save.h"

#include "editor_state.h"
#include "obligation_tables.h"
#include "velta/abi/procs/quentar.h"
#include "velta/proxies.h"

namespace velta::brasko {

bool SaveRfoNow() {
    static rt::Proxy<decl::quentar::s_DocCurSave_> s_DocCurSave_;
    if (s_DocCurSave_() == 0) return false;
    g_editor.modified = 0;
    return true;
}

bool RfoStored() {
    const int32_t saved = g_editor.savedRcd;
    // The test for 0 keeps a new record with key 0 from matching a savedRcd that is still empty.
    return g_editor.request.mode == kRfoEdit || (saved != 0 && saved == obligations::g_rubFin.rcd);
}

}  // namespace velta::brasko
