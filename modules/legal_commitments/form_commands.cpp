/*
 * Carries out the commitment form's menu commands and its events outside the header.
 * UobFormCommand receives an event number and hands it to one small routine, which works on the
 * shared header, editor and run state and then redraws what it touched. Two commands depend on the
 * editor's flags: Esc on whether a save is running, the header unlock on savedOnce. Closing and
 * opening go through a full save first, so they act on the stored record.
 */
#include "form_commands.h"

#include "analytics_type_dialog.h"
#include "audit.h"
#include "audit_texts.h"
#include "command_rules.h"
#include "command_states.h"
#include "commitment_card.h"
#include "commitment_editor.h"
#include "commitment_header.h"
#include "commitment_postings.h"
#include "commitment_routines.h"
#include "document_card.h"
#include "document_form.h"
#include "document_run.h"
#include "header_rules.h"
#include "header_states.h"
#include "obligation_list.h"
#include "obligation_marks.h"
#include "obligation_tables.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/quentar.h"
#include "velta/abi/procs/weskan.h"
#include "velta/boxes.h"
#include "velta/controls.h"
#include "velta/proxies.h"
#include "velta/tables.h"
#include "velta/text.h"

namespace velta::savrel {
namespace {

namespace ob = obligations;
namespace kavune = decl::kavune;

constexpr int kCommandDocumentLinks = 300;
constexpr int kCommandReconcile = 8894;
constexpr int kCommandUnlockHeader = 343;
constexpr int kCommandUnlockHeaderMenu = 353;
constexpr int kCommandAnalyticsType = 1903;
constexpr int kCommandClose = 281;
constexpr int kCommandOpen = 275;
constexpr int kCommandScript = 1947;
constexpr int kCommandPrint = 278;
constexpr int kCommandMark = 32;
constexpr int kEventRefreshGrid = 7774;
constexpr uint32_t kClosedMarks = 1704;
constexpr int kPostedRowStyle = 0x204;

constexpr ob::Bilingual kSavingTitle = {"Внимание", "Увага!"};
constexpr ob::Bilingual kSaving = {
    "Не закончена процедура сохранение, возможно висит незакрытое сообщение программы пользователя(калькуляция).",
    "Не завершена процедура збереження, можливо висить незакрите повідомлення програми користувача(калькуляція)."};

// While a save waits on a message of the user's script, the editor may not go; an editor that
// goes unsaved leaves its audit record.
void Escape() {
    // The return comes before the audit call, so an Esc turned down during a save leaves no record
    // of a closed editor.
    if (g_editor.saving != 0) {
        rt::XMessBoxStr(ob::InLanguage(kSavingTitle), "%s", 0, 0, ob::InLanguage(kSaving));
        return;
    }
    ob::WriteAudit(ob::kAuditClosedUnsaved, g_run.docId, ob::InLanguage(kCommitmentAudit), ob::g_commitmentHeader.ouNm,
                   static_cast<int>(ob::g_rubD.date));
}

// The basis document's code agrees with what its combo shows: without a type the combo holds no
// documents, and a typed code survives the combo's removal.
void Reconcile() {
    static rt::Proxy<kavune::s_Cmb_ReadItemID_> s_Cmb_ReadItemID_;
    static rt::Proxy<kavune::f_cmbRemoveItem_> f_cmbRemoveItem_;
    ob::CommitmentHeader& h = ob::g_commitmentHeader;
    if (h.dcTpNum != 0) {
        s_Cmb_ReadItemID_(kBasisControl, 0);
    } else {
        // The code is copied aside before the removal, which may empty the field the combo is
        // bound to. The buffer has the field's own size and both copies use the same limit, so a
        // long code is not cut on the way.
        char typed[sizeof h.dcCd];
        rt::XStrCopy(typed, h.dcCd, sizeof typed - 1);
        f_cmbRemoveItem_(0, kBasisControl);
        rt::XStrCopy(h.dcCd, typed, sizeof h.dcCd - 1);
    }
    RefreshUobHeader();
    rt::XRedrawCtl(CommitmentForm(), kBasisTypeControl);
    // Only the edit mode is logged as an opening of a stored commitment; all other modes count as
    // new. Each run of this command writes one such record.
    const ob::AuditAction action = g_run.request.mode == kUobEdit ? ob::kAuditOpened : ob::kAuditOpenedNew;
    ob::WriteAudit(action, g_run.docId, "%s", ob::InLanguage(kRegisterAudit));
}

void ToggleHeaderUnlock() {
    static rt::Proxy<kavune::s_Mnu_ItemFlag_> s_Mnu_ItemFlag_;
    // The header events read this flag too. With editable 0, savedOnce 1 and the procurement mark
    // set, the procurement code is open for input; on a closed commitment, a basis document chosen
    // while the flag is 1 leaves the lines and the sum as they are.
    g_editor.savedOnce = g_editor.savedOnce != 0 ? 0 : 1;
    // The menu's check mark follows the flag whichever of the two unlock commands was used.
    s_Mnu_ItemFlag_(kDocumentMenu, kCommandUnlockHeaderMenu, kavune::kMenuChecked, g_editor.savedOnce);
    RefreshUobHeader();
}

void RefreshActiveGrid() {
    static rt::Proxy<kavune::s_Bm_GetActiveID_> s_Bm_GetActiveID_;
    // Only the grid of the page in front is refreshed; a page without one of these three grids
    // needs nothing.
    switch (s_Bm_GetActiveID_(kPagesControl, CommitmentForm())) {
        case kKekvPage:
            rt::XRefreshCtl(CommitmentForm(), kKekvGrid);
            break;
        case kObligationsPage:
            rt::XRefreshCtl(CommitmentForm(), kObligationsGrid);
            break;
        case kCardsPage:
            rt::XRefreshCtl(CommitmentForm(), kCardsGrid);
            break;
        default:
            break;
    }
}

// The commitment is closed or opened as stored: the form saves it first.
void CloseOrOpen(uint8_t close) {
    static rt::Proxy<decl::quentar::s_DocCurSave_> s_DocCurSave_;
    // What is still being typed in a control has to reach its field before the save, or the save
    // would store the old value.
    rt::XAcceptInput(CommitmentForm());
    // A save that returns 0 ends the command here, with the commitment's closed state untouched.
    if (s_DocCurSave_() == 0) return;
    // The record is read again by key after the save, so that UobCloseOpen gets the stored row; if
    // it can't be read, nothing is closed or opened.
    if (rt::XFastGetKey(&ob::g_rubRecTable, __FILE_NAME__, __LINE__) == 0) return;
    UobCloseOpen(close, 1, &ob::g_rubRecTable, kClosedMarks);
    rt::XRefreshForm(CommitmentForm());
}

void ObligationRowStyle() {
    static rt::Proxy<kavune::s_SetRecordStyle_> s_SetRecordStyle_;
    // The row is judged by what g_obligationRow holds at the time of the event; a row that is not
    // posted gets no style from here.
    if (g_obligationRow.posted != 0) s_SetRecordStyle_(0, kObligationsGrid, kPostedRowStyle);
}

// The user's script at a command's stage; the print command then shows what it may have changed.
void RunCommandScript(ob::ScriptStage stage) {
    uint8_t refuse = 0;
    RunUobPreTrScript(&refuse, 1, stage);
    // The other stage ends here without a redraw. After printing all three grids are refreshed,
    // not just the one in front, since the script may have changed lines on any page.
    if (stage != ob::kStagePrint) return;
    for (const uint32_t grid : {kKekvGrid, kObligationsGrid, kCardsGrid}) rt::XRefreshCtl(CommitmentForm(), grid);
}

}  // namespace

// Every branch returns 0, handled or not, so the result does not tell a caller whether the form
// acted. The event's argument is not used.
int UobFormCommand(int event, intptr_t) {
    static rt::Proxy<decl::weskan::f_VisualDocumentsLinks_> f_VisualDocumentsLinks_;
    switch (event) {
        case kEventMenuStates:
            RefreshUobMenus();
            return 0;
        case kEventEsc:
            Escape();
            return 0;
        case kCommandReconcile:
            Reconcile();
            return 0;
        case kCommandUnlockHeader:
        case kCommandUnlockHeaderMenu:
            ToggleHeaderUnlock();
            return 0;
        case kCommandAnalyticsType:
            RunUobAnalyticsTypeDialog();
            return 0;
        case kCommandDocumentLinks:
            f_VisualDocumentsLinks_(g_run.docId, ob::kCommitmentDocCode);
            return 0;
        case kEventRefreshGrid:
        case kEventComboChanged:
            RefreshActiveGrid();
            return 0;
        case kEventRowStyle:
            ObligationRowStyle();
            return 0;
        case kUobPostingsCommand:
            UobPostingsCommand();
            return 0;
        case kCommandClose:
        case kCommandOpen:
            // The pair shares one path and differs in the flag alone: 281 passes 1 and closes, 275
            // passes 0 and opens.
            CloseOrOpen(event == kCommandClose ? 1 : 0);
            return 0;
        case kCommandMark:
        case kEventToggleMark:
            ToggleUobObligationMark();
            return 0;
        case kCommandScript:
        case kCommandPrint:
            // Here the event picks the script's stage: 1947 runs the command stage, 278 the print
            // stage with its redraw.
            RunCommandScript(event == kCommandScript ? ob::kStageCommand : ob::kStagePrint);
            return 0;
        default:
            return 0;
    }
}

}  // namespace velta::savrel
