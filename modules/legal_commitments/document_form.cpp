/*
 * Holds the one frame of the commitment form and routes its events. Each event is offered to the
 * pages in a fixed order, and the first that answers other than 0 ends the handling; what they
 * leave goes to the opening, the closing, the header or, by default, the commands. The order
 * matters, since an earlier page can keep an event from all that follow.
 */
#include "document_form.h"

#include "attachments_page.h"
#include "cards_page.h"
#include "commitment_editor.h"
#include "document_run.h"
#include "form_closing.h"
#include "form_commands.h"
#include "form_opening.h"
#include "header_events.h"
#include "kekv_page.h"
#include "obligation_tables.h"
#include "obligations_page.h"
#include "user_fields_page.h"
#include "velta/abi/procs/peldor.h"
#include "velta/form_frame.h"
#include "velta/module.h"
#include "velta/proxies.h"

namespace velta::savrel {
namespace {

rt::FormFrame<> g_form("FIN\\wRubForm");

void TakeChange() {
    static rt::Proxy<decl::peldor::f_Entry_ChangeDoc_> f_Entry_ChangeDoc_;
    g_editor.changed |= kChangedDocument;
    f_Entry_ChangeDoc_(0);
}

}  // namespace

int16_t CallerAccountingObject() {
    if (g_run.callerState == nullptr) return 0;
    return static_cast<const int16_t*>(g_run.callerState)[1];
}

MeroBFrame* CommitmentForm() { return &g_form; }

void FocusFormControl(uint32_t control) {
    // Without a window the request is dropped, so callers need not test for one.
    if (rt::g_meroWindow != nullptr) rt::g_meroWindow->SetFocus(&g_form, control, __FILE_NAME__, __LINE__);
}

int UobDocumentProc(int event, intptr_t argument) {
    if (UobAttachPageProc(event, argument) != 0) return 1;
    if (UobKekvPageProc(event, argument) != 0) return 1;
    if (UobAnlPageProc(event, argument) != 0) return 1;
    // This page's own answer is passed on as it is, where the other pages' answers become 1.
    if (const int32_t answer = UobFinPageProc(event, argument); answer != 0) return answer;
    if (obligations::UserFieldsPageProc(&g_form, &obligations::g_rubRecTable, event, argument) != 0) return 1;
    switch (event) {
        case kEventOpened:
            return OpenUobForm(argument);
        case kEventClosing:
            CloseUobForm();
            return 0;
        case kEventFieldChanged:
            return UobHeaderChanged(static_cast<uint32_t>(argument));
        case kEventEditRequest:
            TakeChange();
            return 0;
        default:
            return UobFormCommand(event, argument);
    }
}

}  // namespace velta::savrel
