/*
 * Connects the obligation form to an external attachment interface held in g_attach.
 * OpenRfoAttachments binds it and sets g_attachOn, which the save, the release and the page
 * handler test before they use the pointer. While the page is active, AttachPageProc offers events
 * to the interface first and handles the remaining ones itself.
 */
#include "attachments_page.h"

#include "editor_state.h"
#include "form.h"
#include "menu_rules.h"
#include "menu_states.h"
#include "obligation_tables.h"
#include "velta/abi/procs/kavune.h"
#include "velta/attach.h"
#include "velta/controls.h"
#include "velta/menus.h"
#include "velta/proxies.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;
namespace kavune = decl::kavune;

constexpr const char* kRegisterTitle = "Финансовые обязательства";

IMeroAttach* g_attach = nullptr;
uint8_t g_attachOn = 0;  // the interface is bound for the obligation

rt::Proxy<kavune::s_Mnu_ItemFlag_> s_Mnu_ItemFlag_;

void ShowObligationAttachments() {
    g_attach->Reload(0, ob::kObligationDocCode, static_cast<uint32_t>(ob::g_rubFin.rcd), 1);
}

}  // namespace

void OpenRfoAttachments(intptr_t argument) {
    // Cleared first, so a failed bind leaves the page handler and the save without effect.
    g_attachOn = 0;
    MeroBFrame* form = ObligationForm();
    if (rt::LoadAttachInterface(&g_attach) != S_OK || g_attach == nullptr) {
        g_attach = nullptr;
        XShowCtl(form, kAttachPage, 0);
        return;
    }
    g_attach->Open(0, ob::kObligationDocCode, static_cast<uint32_t>(ob::g_rubFin.rcd), kRegisterTitle);
    g_attachOn = 1;
    g_attach->HandleCommand(form, kEventOpened, argument, kAttachPage);
    XShowCtl(form, kAttachPage, 1);
    ShowObligationAttachments();
}

void ReleaseRfoAttachments() {
    if (g_attachOn != 0) g_attach->Release();
    g_attach = nullptr;
    // Pointer and flag are reset together; a second release then does nothing.
    g_attachOn = 0;
}

void SaveRfoAttachments() {
    if (g_attachOn == 0) return;
    g_attach->Store();
    ShowObligationAttachments();
}

int AttachPageProc(int event, intptr_t argument) {
    MeroBFrame* form = ObligationForm();
    if (g_attachOn == 0 || rt::XBmActivePage(form, kPages) != kAttachPage) return 0;
    // Saving is the form's own, never the page's; the closing is offered but never consumed, so the
    // form's closing steps (the release of this interface among them) always run.
    if (event != kSaveItem && g_attach->HandleCommand(form, event, argument, kAttachPage) != 0 &&
        event != kEventClosing) {
        // A command the interface consumed marks the obligation as modified only if Refresh
        // answers nonzero.
        if (g_attach->Refresh() != 0) g_editor.modified = 1;
        return 1;
    }
    switch (event) {
        case kEventMenuStates:
            // The general rules run first, since the two calls after them override the link item's
            // hidden and disabled flags for this page.
            UpdateRfoMenuStates();
            s_Mnu_ItemFlag_(kListMenu, kLinkItem, kavune::kMenuHidden, 0);
            s_Mnu_ItemFlag_(kListMenu, kLinkItem, kavune::kMenuDisabled, 0);
            return 1;
        case kEventOpened:
            rt::XRefreshForm(form);
            return 0;
        case kEventFieldChanged:
            g_editor.modified = 1;
            return 0;
        default:
            return 0;
    }
}

}  // namespace velta::brasko
