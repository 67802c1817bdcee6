/*
 * Routes the obligation form's events to the code that serves them, and keeps the record, the
 * header texts and the change flag in step as fields are left, cleared or picked. RfoFormEvent is
 * the last handler RfoDocFormProc asks, after the script and the page shown. Field exits go
 * through FieldExit, which updates whatever depends on the field just left. The helpers share the
 * record buffer g_rubFin, the shown values in g_header and the run's state in g_editor, so a
 * change to the record usually needs its shown text changed as well.
 */
#include "form_events.h"

#include "audit.h"
#include "base_document.h"
#include "card_fields.h"
#include "counterparty.h"
#include "editor_state.h"
#include "form.h"
#include "form_combos.h"
#include "form_lifecycle.h"
#include "form_posting.h"
#include "journal_preset.h"
#include "kekv_page.h"
#include "menu_rules.h"
#include "menu_states.h"
#include "messages.h"
#include "obligation_save.h"
#include "obligation_tables.h"
#include "payment_purpose.h"
#include "postings_editor.h"
#include "publication_ban.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/weskas.h"
#include "velta/boxes.h"
#include "velta/controls.h"
#include "velta/proxies.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;

constexpr int kCommandEditPosted = 14;
constexpr int kCommandClearField = 32;
constexpr int kCommandDocumentLinks = 300;
constexpr int kCommandKeep = 319;
constexpr int kCommandChoose = 317;
constexpr int kEventEntered = 10003;  // the argument is the control

constexpr Bilingual kEditPostedTitle = {"Внимание", "Увага!"};
constexpr Bilingual kEditPostedQuestion = {"Включить режим редактирования на проведенных и закрытых документах?",
                                           "Ввімкнути режим редагування на проведених та закритих документах?"};
constexpr Bilingual kClosedUnsavedAudit = {"Финансовое обязательство №%d Дата: %v",
                                           "Фінансове зобов'язання №%d Дата: %v"};

rt::Proxy<decl::weskas::f_VisualDocumentsLinks_> f_VisualDocumentsLinks_;
rt::Proxy<decl::kavune::s_Cmb_ReadItemID_> s_Cmb_ReadItemID_;

// Only a run that may change the obligation asks; a view never edits a posted one.
void AllowEditingPosted() {
    // The permission is only ever granted here: another answer leaves editPosted as it was, and
    // CloseRfoForm takes it back, so it lasts for one opening of the form.
    if (g_editor.editable == 0) return;
    if (rt::XQueryBoxStr(InLanguage(kEditPostedTitle), InLanguage(kEditPostedQuestion), 0, 0) ==
        decl::maltorn::kAnswerYes)
        g_editor.editPosted = 1;
}

// An existing obligation left without a save is audited as closed with its register number.
void AuditClosedUnsaved() {
    const ob::RubFinRecord& f = ob::g_rubFin;
    // A nonzero savedRcd means the run has saved the obligation, so there is no unsaved closing to
    // record.
    if (g_editor.savedRcd != 0 || g_editor.request.mode == kRfoNew) return;
    // The register number fills %d and the date %v; both language texts must keep that order.
    ob::WriteAudit(ob::kAuditClosedUnsaved, f.rcd, InLanguage(kClosedUnsavedAudit), f.nmrR, static_cast<int>(f.dt));
}

void ClearAccountTexts() {
    HeaderValues& h = g_header;
    // Emptied in place because the account combo was attached with the addresses of these three
    // buffers.
    h.account[0] = h.bankName[0] = h.bankCode[0] = '\0';
}

// The counterparty picked becomes the obligation's; its account combo reads its item anew.
void TakeCounterparty() {
    // The combo writes its choice to g_header.counterparty; the record has to take it before the
    // counterparty and account are read again.
    ob::g_rubFin.ptnRcd = g_header.counterparty;
    ReadRfoCounterparty();
    s_Cmb_ReadItemID_(kAccountControl, 0);
    rt::XRefreshForm(nullptr);
}

// Clearing the payment purpose, the account, or the counterparty with its account, leaves the
// obligation without them.
void ClearFocusedField() {
    ob::RubFinRecord& f = ob::g_rubFin;
    const uint32_t focus = rt::XFocusCtl();
    if (focus == kPurposeControl) {
        ClearRfoPurpose();
        return;
    }
    // With the focus on any other control the command changes nothing and doesn't mark the
    // obligation modified.
    if (focus != kAccountControl && focus != kCounterpartyControl) return;
    g_editor.modified = 1;
    // Clearing the counterparty falls through to the account as well, while clearing the account
    // alone keeps ptnRcd.
    if (focus == kCounterpartyControl) f.ptnRcd = 0;
    f.shtRcd = 0;
    ClearAccountTexts();
    rt::XRefreshForm(nullptr);
}

// Any edit of a new obligation or a copy is a change to save; the header of a closed one stays
// locked unless the user unlocked it.
void TakeEdit() {
    // A combo change in an existing obligation isn't flagged here; FieldExit sets the flag when
    // the field is left.
    if (g_editor.request.mode == kRfoNew || g_editor.copyPending != 0) g_editor.modified = 1;
    ToggleRfoHeaderLock(1);
}

void FieldExit(uint32_t control) {
    // Set before the control is looked at, so leaving a field counts as a change even for controls
    // without a case below.
    g_editor.modified = 1;
    switch (control) {
        case kDateControl:
            NextRfoRegisterNumber();  // obligations of one date share its register number
            rt::XRedrawCtl(nullptr, kNumberControl);
            RefreshRfoBaseDocCombo();  // the documents offered end at the obligation's date
            break;
        case kAccountControl:
            // Without an account record there is nothing to match against the counterparty and no
            // bank to read.
            if (ob::g_rubFin.shtRcd == 0) break;
            WarnOnRfoAccountMismatch();
            ReadRfoAccountBank();
            break;
        case kCounterpartyControl:
            TakeCounterparty();
            break;
        case kBaseTypeControl:
            // The reset comes before the refresh, which offers documents of the new type or, when
            // the type is 0, hides the combo.
            ResetRfoBaseDocument();
            RefreshRfoBaseDocCombo();
            break;
        case kBaseDocumentControl:
            TakeRfoBaseDocument();
            break;
        case kBaseDetailsControl:
            ProposeRfoRegistrationDate();
            break;
        case kBanControl:
        // Both boxes share one handler, which is told which of them was just left.
        case kMaskingControl:
            KeepBanAndMaskingApart(control);
            break;
        default:
            break;
    }
}

}  // namespace

// Most cases return 0 even after doing their work, which leaves the event unconsumed; 1 is
// returned only for the postings command and kCommandKeep.
int RfoFormEvent(int event, intptr_t argument) {
    switch (event) {
        case kEventOpened:
            OpenRfoForm(argument);
            return 0;
        case kEventClosing:
            CloseRfoForm();
            return 0;
        case kEventFieldChanged:
            FieldExit(static_cast<uint32_t>(argument));
            return 0;
        case kEventFocusEntered:
            ToggleRfoHeaderLock(1);
            return 0;
        case kEventComboChanged:
            TakeEdit();
            return 0;
        case kEventEntered:
            // The base-document combo reads the kept counterparty through its address, so updating
            // it on entry makes the list follow a counterparty changed since the form opened.
            if (static_cast<uint32_t>(argument) == kBaseDocumentControl) KeepRfoPrevCounterparty();
            return 0;
        case kEventMenuStates:
            UpdateRfoMenuStates();
            return 0;
        case kRfoPostingsCommand:
            RfoPostingsCommand();
            return 1;
        case kCommandEditPosted:
            AllowEditingPosted();
            return 0;
        case kEventEsc:
            AuditClosedUnsaved();
            return 0;
        case kCommandClearField:
            ClearFocusedField();
            return 0;
        case kCommandDocumentLinks:
            f_VisualDocumentsLinks_(ob::g_rubFin.rcd, ob::kObligationDocCode);
            return 0;
        case kCommandChoose:
            // The command acts only from the purpose field; elsewhere it passes by without effect.
            if (rt::XFocusCtl() == kPurposeControl) ChooseRfoPurpose();
            return 0;
        case kCommandKeep:
            // Consumed without any action.
            return 1;
        case kPostItem:
            PostRfoFromForm(RfoPosting::kPost);
            return 0;
        case kUnpostItem:
            PostRfoFromForm(RfoPosting::kUnpost);
            return 0;
        case kJournalItem:
            RunRfoJournalDialog();
            return 0;
        default:
            return 0;
    }
}

}  // namespace velta::brasko
