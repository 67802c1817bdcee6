/*
 * Connects the form's attachments page to the attachment interface kept in g_saveContext. Opening
 * binds the interface to the current commitment, sends it the opening event and loads its rows;
 * afterwards UobAttachPageProc offers it the form's events first and handles a few itself when the
 * interface declines them. The attachOn flag and the pointer change together, so the handler may
 * use the pointer whenever the flag is set.
 */
#include "attachments_page.h"

#include "command_rules.h"
#include "commitment_card.h"
#include "commitment_editor.h"
#include "commitment_save.h"
#include "document_form.h"
#include "document_run.h"
#include "obligation_tables.h"
#include "velta/abi/procs/kavune.h"
#include "velta/attach.h"
#include "velta/controls.h"
#include "velta/menus.h"
#include "velta/proxies.h"
#include "velta/tables.h"

namespace velta::savrel {
namespace {

namespace ob = obligations;
namespace kavune = decl::kavune;

constexpr uint32_t kAttachPage = 8109;
constexpr uint32_t kAttachGrid = 0x9000071;
constexpr int kSaveCommand = 316;
constexpr int kOpenItem = 318;
constexpr int kDeleteItem = 322;
constexpr int kAddItem = 338;
constexpr int kEditValueItem = 317;
constexpr const char* kRegisterTitle = "Юридические обязательства";

rt::Proxy<kavune::s_Mnu_ItemFlag_> s_Mnu_ItemFlag_;

// The call sets or clears the disabled flag, so the value is inverted: enabled passes 0, disabled
// passes 1.
void EnableItem(int item, bool enabled) { s_Mnu_ItemFlag_(kListMenu, item, kavune::kMenuDisabled, enabled ? 0 : 1); }

// On the attachments grid its own commands apply, an attachment's only with a current one.
void AttachMenuStates() {
    // The grid may have no table behind it; a null here counts as having no current row.
    TableDescr* rows = rt::XCtlBase(CommitmentForm(), kAttachGrid);
    const bool row = rows != nullptr && rt::XHasRecord(rows) != 0;
    EnableItem(kDeleteItem, row);
    EnableItem(kOpenItem, row);
    EnableItem(kAddItem, true);
    s_Mnu_ItemFlag_(kListMenu, kEditValueItem, kavune::kMenuHidden, 0);
    EnableItem(kEditValueItem, true);
}

}  // namespace

void OpenUobAttachments(intptr_t argument) {
    SaveContext& c = g_saveContext;
    MeroBFrame* form = CommitmentForm();
    // Releasing first drops the earlier interface and resets attachOn to 0, so the failure path
    // below leaves the page handler switched off.
    ReleaseUobAttachments();
    if (rt::LoadAttachInterface(&c.attach) != S_OK || c.attach == nullptr) {
        c.attach = nullptr;
        XShowCtl(form, kAttachPage, 0);
        return;
    }
    c.attach->Open(0, ob::kCommitmentDocCode, static_cast<uint32_t>(g_run.docId), kRegisterTitle);
    c.attachOn = 1;
    c.attach->HandleCommand(form, kEventOpened, argument, kAttachPage);
    XShowCtl(form, kAttachPage, 1);
    c.attach->Reload(0, ob::kCommitmentDocCode, static_cast<uint32_t>(g_run.docId), 1);
}

void ReleaseUobAttachments() {
    SaveContext& c = g_saveContext;
    if (c.attach != nullptr) c.attach->Release();
    c.attach = nullptr;
    c.attachOn = 0;
}

int UobAttachPageProc(int event, intptr_t argument) {
    SaveContext& c = g_saveContext;
    MeroBFrame* form = CommitmentForm();
    // This guard must stay ahead of the calls through c.attach, which is null while attachOn is 0.
    if (c.attachOn == 0 || rt::XBmActivePage(form, kPagesControl) != kAttachPage) return 0;
    // Saving is the form's own, never the page's.
    if (event != kSaveCommand && c.attach->HandleCommand(form, event, argument, kAttachPage) != 0) {
        // A consumed event marks the document changed only if Refresh answers nonzero, so merely
        // opening an attachment need not count as a change.
        if (c.attach->Refresh() != 0) g_editor.changed |= kChangedDocument;
        return 1;
    }
    switch (event) {
        case kEventMenuStates:
            // On another grid the event is left unconsumed, so this page does not impose its menu
            // states there.
            if (rt::XCurGrid() != kAttachGrid) return 0;
            AttachMenuStates();
            return 1;
        case kEventOpened:
            rt::XRefreshForm(form);
            return 0;
        case kEventFieldChanged:
            g_editor.changed |= kChangedDocument;
            return 0;
        default:
            return 0;
    }
}

}  // namespace velta::savrel
