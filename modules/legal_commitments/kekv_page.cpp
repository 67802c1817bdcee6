/*
 * Carries out the line grid's commands and runs the dialogs for editing and finding a line.
 * UobKekvPageProc takes the grid's events and starts an edit, insert, search or delete; edit and
 * insert open the line dialog, whose events go to UobKekvLineProc. While it is open, number, code
 * and name live in tmKEKV's buffer and the sums in g_kekvFields; after Ok the sums are copied to
 * the buffer and the row is written. LinesChanged must come after that write, since the document
 * sum is taken from the rows.
 */
#include "kekv_page.h"

#include <cstring>
#include <utility>

#include "commitment_editor.h"
#include "commitment_exchange.h"
#include "document_form.h"
#include "document_run.h"
#include "kekv_combo.h"
#include "kekv_lines.h"
#include "obligation_tables.h"
#include "typed_sum.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/boxes.h"
#include "velta/controls.h"
#include "velta/form_frame.h"
#include "velta/forms.h"
#include "velta/menus.h"
#include "velta/module.h"
#include "velta/proxies.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::savrel {
namespace {

namespace ob = obligations;

constexpr int kEditLine = 318;
constexpr int kFindLine = 321;
constexpr int kDeleteLineKey = 322;
constexpr int kRefreshGrid = 7777;
constexpr int kAfterDelete = 351;

constexpr uint32_t kNumberControl = 0x6000014;
constexpr uint32_t kCodeControl = 0x6000015;
constexpr uint32_t kNameControl = 0x6000016;
constexpr uint32_t kSumControl = 0x6000017;
constexpr uint32_t kRestControl = 0x6000018;
constexpr uint32_t kPaidControl = 0x600000a;
constexpr uint32_t kPrepaidControl = 0x600000b;
constexpr uint32_t kWithdrawalSwitch = 0x8000001;
constexpr uint32_t kFindCodeControl = 0x6000001;
constexpr uint32_t kEditableControls[] = {kPaidControl, kPrepaidControl, kNumberControl,
                                          kCodeControl, kSumControl,     kRestControl};
constexpr uint8_t kWithdrawalBit = 1;
constexpr uint32_t kByCode = 1;

rt::FormFrame<> g_lineDialog("FIN\\wRubKEKVEdt");
rt::FormFrame<> g_findDialog("FIN\\wRubKEKVFnd");

// Control 0x600000a or 0x600000b changed while the line dialog was open.
uint8_t g_furtherFieldsChanged;

TableDescr* Lines() { return &ob::g_tmKekvTable; }
ob::CommitmentKekvRecord& Line() { return ob::g_commitmentKekv; }
bool HasCurrentLine() { return rt::XHasRecord(Lines()) != 0; }
bool OnKekvGrid() { return rt::XCurGrid() == kKekvGrid; }
bool Editable() { return g_run.editable != 0; }
uint8_t WithdrawalBit() { return g_kekvFields.switches & kWithdrawalBit; }
// Replaces bit 0 and keeps the others; any nonzero mark counts as set. With switches at 6, a mark
// of 1 gives 7 and a mark of 0 gives 6 again.
void SetWithdrawalBit(int on) {
    g_kekvFields.switches = static_cast<uint8_t>((g_kekvFields.switches & ~kWithdrawalBit) | (on != 0 ? 1 : 0));
}

void RefreshGrid() { rt::XRefreshCtl(CommitmentForm(), kKekvGrid); }

void Bind(MeroBFrame* frame, uint32_t control, MeroFD* field) {
    if (rt::g_meroWindow != nullptr) rt::g_meroWindow->BindControl(frame, control, field);
}

void BindLineDialog() {
    TableDescr& lines = *Lines();
    Bind(&g_lineDialog, kNumberControl, ob::FieldOf(lines, "KEKV_KEKVNpp"));
    Bind(&g_lineDialog, kCodeControl, ob::FieldOf(lines, "KEKV_Cd"));
    Bind(&g_lineDialog, kNameControl, ob::FieldOf(lines, "sRub_KEKVNm"));
    // From here on the controls are bound to the working fields, so a typed sum reaches the row
    // only through TakeLineSums.
    Bind(&g_lineDialog, kSumControl, KekvDialogField("sRub_KEKVSm"));
    Bind(&g_lineDialog, kRestControl, KekvDialogField("sRub_KEKVRest"));
    Bind(&g_lineDialog, kPaidControl, KekvDialogField("sRub_KEKVPaid"));
    Bind(&g_lineDialog, kPrepaidControl, KekvDialogField("sRub_KOwP"));
}

// The current row's sums into the dialog's fields, shown in the national currency; without the currency
// module they are taken as they are.
void ShowLineSums() {
    static rt::Proxy<decl::dezorav::f_GetValSm_> f_GetValSm_;
    constexpr std::pair<const char*, const char*> kShownSums[] = {{"sRub_KEKVSm", "KEKV_Sm"},
                                                                  {"sRub_KEKVRest", "KEKV_Rest"},
                                                                  {"sRub_KEKVPaid", "KEKV_Paid"},
                                                                  {"sRub_KOwP", "KEKV_OwP"}};
    for (const auto& [shown, column] : kShownSums) {
        MeroFD* const row = ob::FieldOf(*Lines(), column);
        if (f_GetValSm_(nullptr, KekvDialogField(shown), row) == 0) rt::XFldAssign(KekvDialogField(shown), row);
    }
}

void TakeLineSums() {
    Line().sm = g_kekvFields.sum;
    Line().rest = g_kekvFields.rest;
    Line().paid = g_kekvFields.paid;
    Line().owP = g_kekvFields.prepaid;
}

// Ok needs both a code and a number, so it stays off on a new line until a code is entered.
void AllowOk() { rt::XMnuItemEnable(0, kEventOk, Line().cd[0] != '\0' && Line().kekvNpp != 0 ? 1 : 0); }

// Every line of a commitment shares its first line's withdrawal mark, so a further line takes it
// and may not change it.
void DialogStates() {
    XEnableCtl(&g_lineDialog, kWithdrawalSwitch, Editable() ? 1 : 0);
    int16_t firstMark = 0;
    bool hasLines = false;
    {
        // The walk loads other rows into the shared buffer, so the mark is carried out in a local
        // and written to Line() only after the scopes have put the edited line back.
        TableDescr* lines = Lines();
        rt::ScopeState keepPlace(lines);
        rt::ScopeRecBuf keepFields(lines);
        rt::XTop(lines);
        while (!hasLines && rt::XNext(lines) != 0)
            if (Line().eraseFlg == 0) {
                hasLines = true;
                firstMark = Line().otz;
            }
    }
    if (hasLines) {
        SetWithdrawalBit(firstMark);
        Line().otz = WithdrawalBit();
        // An existing line being edited counts as well, so the switch can be changed only while
        // tmKEKV holds no undeleted line.
        XEnableCtl(&g_lineDialog, kWithdrawalSwitch, 0);
    }
    for (const uint32_t control : kEditableControls) XEnableCtl(&g_lineDialog, control, Editable() ? 1 : 0);
}

void AttachKekvCombo() {
    static rt::Proxy<decl::kavune::s_Cmb_ReadItem_> s_Cmb_ReadItem_;
    ob::AttachKekvCombo(kCodeControl, kNameControl, g_run.kekvComboMode, &g_run.kekvComboMode, &Line().kekRcd);
    s_Cmb_ReadItem_(0);
}

void OpenLineDialog() {
    g_furtherFieldsChanged = 0;
    BindLineDialog();
    AttachKekvCombo();
    AllowOk();
    DialogStates();
    // A new line comes with a cleared record and so with number 0; for an existing row
    // NextUobKekvNpp returns 0 and changes nothing.
    if (Line().kekvNpp == 0) Line().kekvNpp = NextUobKekvNpp();
    FocusKekvLineControl(kCodeControl);
    TakeCheckedControls(&g_lineDialog, {kCodeControl, kNameControl, kSumControl});
}

// A typed sum is taken in the currency's cents. The withdrawal line's KEKV comes from its base line
// when that line and its register day exist.
void LineChanged(uint32_t control) {
    // The changed control and the focused one can differ: rounding goes by the control reported,
    // the rest and the withdrawal mark by the focus.
    ob::RoundTypedSum(rt::XCtlFD(&g_lineDialog, control));
    const uint32_t focus = rt::XFocusCtl();
    if (focus == kSumControl) CalcUobKekvRest();
    if (focus == kWithdrawalSwitch) {
        SetWithdrawalBit(rt::XIsChecked(&g_lineDialog, kWithdrawalSwitch));
        Line().otz = WithdrawalBit();
    }
    const bool mayTakeBase =
        (focus == kNumberControl && Line().otz != 0) || (focus == kWithdrawalSwitch && Line().kekvNpp != 0);
    if (mayTakeBase) {
        // TakeUobKekvFromBase tests only that the line was found, so the test for its register day
        // has to be made here.
        const BaseLine base = FindUobBaseLine();
        if (base.found && base.dayFound) TakeUobKekvFromBase();
    }
    if (control == kPaidControl || control == kPrepaidControl) g_furtherFieldsChanged = 1;
    AllowOk();
}

// A refused line never ends the dialog as taken.
void Confirm() {
    if (Editable()) {
        rt::XEndForm(ValidateUobKekvLine() != 0 ? kEventOk : kEventCancel);
        return;
    }
    // Without edit rights the line check is not run, and the dialog counts as taken only if the
    // paid or prepaid control reported a change.
    rt::XEndForm(g_furtherFieldsChanged != 0 ? kEventOk : kEventCancel);
}

bool RunLineDialog() {
    const CFormCallback callback(UobKekvLineProc);
    return rt::XRunForm(&g_lineDialog, &callback, &rt::g_meroModule) == kEventOk;
}

void LinesChanged() {
    g_editor.changed |= kChangedDocument;
    // Lines of an ordinary commitment share out a given document sum; withdrawal lines determine
    // that sum instead, so it is recomputed from the rows.
    if (Line().otz != 0) RecalcUobDocSum();
    ob::CalcCommitmentKekvTotals();
}

void EditLine() {
    SetWithdrawalBit(Line().otz);
    // The working fields may still hold another row's sums, because styling the grid's rows fills
    // them too.
    ShowLineSums();
    if (RunLineDialog()) {
        TakeLineSums();
        rt::XUpdate(Lines());
        LinesChanged();
    } else {
        rt::XLoadCurrent(Lines());  // what the dialog changed in the buffer is dropped
    }
    RefreshGrid();
}

// A code whose line was deleted in this edit has that line back (the line check revived it), which
// takes the sums; any other code is a new line.
void StoreNewLine() {
    Line().rcd = 0;
    Line().eraseFlg = 0;
    if (rt::XKeyExists(Lines(), kByCode) == 0) {
        rt::XInsert(Lines());
        return;
    }
    rt::ScopeState keepPlace(Lines());
    const uint32_t index = rt::XCurIndex(Lines());
    rt::XSelectIndex(Lines(), kByCode);
    if (rt::XFastGetKey(Lines(), __FILE_NAME__, __LINE__) != 0) {
        // Loading the revived row has replaced the buffer, so the sums are copied in a second
        // time; the row keeps its own rcd and with it the tie to its stored record.
        TakeLineSums();
        Line().eraseFlg = 0;
        rt::XUpdate(Lines());
    }
    rt::XSelectIndex(Lines(), index);
}

void AddLine() {
    rt::XStepForward(Lines());
    rt::XClearRecord(Lines());
    // The new line is offered what is left to distribute: a document of 1000 with lines of 300 and
    // 500 suggests 200, and with nothing paid the rest is 200 too.
    g_kekvFields.sum = UobKekvUndistributed();
    g_kekvFields.paid = 0;
    g_kekvFields.prepaid = 0;
    CalcUobKekvRest();
    SetWithdrawalBit(0);
    if (RunLineDialog()) {
        // LineChanged updates the rest only while the sum has the focus, so a paid amount typed
        // last is taken into account here: 200 less 50 leaves 150.
        CalcUobKekvRest();
        TakeLineSums();
        StoreNewLine();
        LinesChanged();
    }
    RefreshGrid();
}

void FindLine() {
    const CFormCallback callback(UobKekvFindProc);
    if (rt::XRunForm(&g_findDialog, &callback, &rt::g_meroModule) == kEventOk) {
        TableDescr* lines = Lines();
        int64_t bookmark = rt::XBookmark(lines);
        const uint32_t index = rt::XCurIndex(lines);
        rt::XSelectIndex(lines, kByCode);
        // The code is only a search key in the buffer, and no row is written. The copy takes the
        // size of cd, so findCode must be at least that long.
        std::memcpy(Line().cd, g_kekvFields.findCode, sizeof Line().cd);
        if (rt::XFastGetKey(lines, __FILE_NAME__, __LINE__) != 0)
            bookmark = rt::XBookmark(lines);
        else
            maltorn::s_MessBox_(MessageCode{0x90300, 28}, g_kekvFields.findCode);
        rt::XSelectIndex(lines, index);
        rt::XGotoBookmark(lines, bookmark);
    }
    RefreshGrid();
}

// A deleted line stays marked in tmKEKV so that the save deletes its stored record.
void DeleteLine() {
    if (maltorn::s_InquiryBox_(MessageCode{0x90303, 2}) == decl::maltorn::kAnswerYes) {
        // Walks over the lines skip a marked row, so its sum is free to distribute again: 200 left
        // of 1000 becomes 700 once an ordinary line of 500 is deleted.
        Line().eraseFlg = 1;
        rt::XUpdate(Lines());
        LinesChanged();
    }
    rt::XTop(Lines());
    rt::XNext(Lines());
    RefreshGrid();
    rt::XPostCmd(kAfterDelete);
}

}  // namespace

void FocusKekvLineControl(uint32_t control) {
    if (rt::g_meroWindow != nullptr) rt::g_meroWindow->SetFocus(&g_lineDialog, control, __FILE_NAME__, __LINE__);
}

// A command returns 1 once carried out; 0 is returned when its conditions fail, and also for row
// styling and the refresh.
int UobKekvPageProc(int event, intptr_t) {
    switch (event) {
        case kEditLine:
        case static_cast<int>(kKekvGrid):
            // No edit rights are needed here: a read-only document opens the same dialog with its
            // controls disabled.
            if (!HasCurrentLine() || !OnKekvGrid()) return 0;
            EditLine();
            return 1;
        case kEventInsertRequest:
            if (!Editable() || !OnKekvGrid()) return 0;
            AddLine();
            return 1;
        case kFindLine:
            if (!OnKekvGrid() || !HasCurrentLine()) return 0;
            FindLine();
            return 1;
        case kEventDeleteRequest:
        case kDeleteLineKey:
            if (!HasCurrentLine() || !OnKekvGrid() || !Editable()) return 0;
            DeleteLine();
            return 1;
        case kEventRowStyle:
            if (HasCurrentLine()) ShowLineSums();
            return 0;
        case kRefreshGrid:
            RefreshGrid();
            return 0;
        default:
            return 0;
    }
}

int UobKekvLineProc(int event, intptr_t argument) {
    switch (event) {
        case kEventOpened:
            OpenLineDialog();
            break;
        case kEventFocusEntered:
            DialogStates();
            AllowOk();
            // A new line whose number has been cleared gets one again when the number field is
            // entered.
            if (rt::XFocusCtl() == kNumberControl && !HasCurrentLine() && Line().kekvNpp == 0)
                Line().kekvNpp = NextUobKekvNpp();
            break;
        case kEventFieldChanged:
            LineChanged(static_cast<uint32_t>(argument));
            break;
        // The switch reports with its own control number as the event and not as a field change,
        // so that number is passed on here.
        case static_cast<int>(kWithdrawalSwitch):
            LineChanged(kWithdrawalSwitch);
            break;
        case kEventOk:
            Confirm();
            break;
        case kEventCancel:
        case kEventEsc:
            rt::XEndForm(kEventCancel);
            break;
        default:
            break;
    }
    return 0;
}

int UobKekvFindProc(int event, intptr_t) {
    switch (event) {
        case kEventOpened:
            // Controls exist only once the dialog runs.
            Bind(&g_findDialog, kFindCodeControl, KekvDialogField("sRub_KEKVFCd"));
            rt::XMnuItemEnable(0, kEventOk, 1);
            break;
        case kEventOk:
        case kEventCancel:
            // The event itself becomes the dialog's result, and FindLine searches only when that
            // is kEventOk.
            rt::XEndForm(event);
            break;
        case kEventEsc:
            rt::XEndForm(kEventCancel);
            break;
        default:
            break;
    }
    return 0;
}

}  // namespace velta::savrel
