/*
 * Runs the breakdown page of the obligation editor: KekvPageProc checks whether a line may be
 * added, edited or deleted and then changes the working table, opening a line dialog for the first
 * two. The dialog edits sums and number in g_named, while the chosen commitment line goes straight
 * into the row buffer g_kekvLine; on OK the g_named values are copied into that buffer and the row
 * is written. Whether the table has a current record tells a new line from an existing one
 * throughout. Changes mark the editor modified and refresh the totals and the grid. The page's
 * lock commands also switch the header controls.
 */
#include "kekv_page.h"

#include "analytics_tree.h"
#include "editor_state.h"
#include "form.h"
#include "kekv_breakdown.h"
#include "messages.h"
#include "named_fields.h"
#include "obligation_functions/exports.h"
#include "obligation_save.h"
#include "obligation_tables.h"
#include "table_definition.h"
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
#include "velta/procs/maltorn_tables.h"
#include "velta/proxies.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;
using ob::kSum;
using ob::StoredField;
constexpr int kDeleteLineKey = 322;
constexpr int kEditLine = 318;
constexpr int kRefreshGrid = 7777;
constexpr int kHeaderLock = 343;
constexpr int kHeaderLockMenu = 353;
constexpr uint32_t kLineControl = 0x6000001;  // the legal commitment's KEKV line
constexpr uint32_t kLineNameControl = 0x6000002;
constexpr uint32_t kSumControl = 0x6000003;
constexpr int kHeaderMenu = 4026;
constexpr uint32_t kHeaderControls[] = {0x6000001, 0x6000002, 0x6000007, 0x6000009,
                                        0x6000064, 0x600005a, 0x600005b, 0x60000c8};

constexpr Bilingual kZeroSum = {"Сумма разноски по КЭКРу не может равняться нулю!",
                                "Сума розноски по КЕКВу не може дорівнювати нулю!"};
constexpr Bilingual kNoKekv = {"Отсутствует КЭКР разноски!", "Відсутній КЕКВ розноски!"};
constexpr Bilingual kRestTitle = {"Внимание!", "Увага"};
constexpr Bilingual kAboveRest = {"Сумма разноски по шифру не может\\nпревышать %D!",
                                  "Сума розноски по шифру не може\\nперевищувати %D!"};

rt::FormFrame<> g_lineDialog("FIN\\wRubFKEKVEdt");

TableDescr* Lines() { return &ob::g_tRubFkekTable; }
bool HasCurrentLine() { return rt::XHasRecord(Lines()) != 0; }
bool OnKekvGrid() { return rt::XCurGrid() == kKekvGrid; }

// A closed obligation's lines change only after the user allowed editing it.
bool MayAddLine() {
    // With editPosted set, neither the grid focus nor the obligation's state matters; without it,
    // all three other conditions must hold.
    return g_editor.editPosted != 0 || (OnKekvGrid() && ob::g_rubFin.stt != 1 && g_editor.editable != 0);
}
bool MayEditLine() {
    // Unlike adding, this does not test the state: a closed obligation's line still opens, and
    // EnableKekvLineDlg makes the dialog read-only.
    return HasCurrentLine() && (g_editor.editPosted != 0 || (OnKekvGrid() && g_editor.editable != 0));
}
bool MayDeleteLine() { return HasCurrentLine() && MayAddLine(); }

// The line number is left alone on purpose: choosing another commitment line inside the dialog
// clears the sums but must keep the number already given.
void ClearKekvLineSums() {
    g_named.lineSum = 0;
    g_named.linePaid = 0;
    g_named.lineRest = 0;
    g_named.linePrepaid = 0;
}

// The current line shown in the dialog's fields.
void ShowKekvRow() {
    // Also runs for the grid's row-style event, so g_named holds whichever row was shown last;
    // EditLine calls it again to get the current one.
    const ob::KekvLineRecord& line = ob::g_kekvLine;
    ClearKekvLineSums();
    g_named.lineNumber = line.kekNpp;
    g_named.lineSum = line.sm;
    g_named.linePaid = line.smOpl;
    g_named.lineRest = line.smRest;
    g_named.linePrepaid = line.owP;
}

void RefreshKekvGrid() {
    CalcTRubFKEKTotals();
    rt::XRefreshCtl(ObligationForm(), kKekvGrid);
}

// The legal commitment's line chosen: its KEKV, number and organisation, its unpaid rest as the
// proposed sum, and the code and name of the KEKV.
void TakeCommitmentLine() {
    ob::KekvLineRecord& line = ob::g_kekvLine;
    if (line.rkRcd == 0) return;
    // Cleared before the lookup, so when Keltrin does not know the line or gives no rest the sum
    // stays 0, which CheckKekvLine refuses.
    ClearKekvLineSums();
    decl::keltrin::KEKVLineInfo info;
    if (!CommitmentLineInfo(info)) return;
    line.kekvNmr = info.lineNumber;
    line.kekRcd = info.kekv;
    line.rcdOu = info.organisation;
    if (info.rest != nullptr) rt::XFldAssign(NamedField("sRub_KEKVSm"), info.rest);
    ReadKekvCodeAndName();
}

// A line may not take more than the unpaid rest of the commitment's line; a line of the opposite
// sign (a correction) may.
bool ExceedsRest(const MeroFD* restField) {
    static int64_t rest;
    static MeroFD restCopy = StoredField("sRub_KEKVRest", nullptr, &rest, kSum);
    // Without a readable rest there is no limit to compare with, so the sum passes.
    if (restField == nullptr || !rt::XFldAssign(&restCopy, restField)) return false;
    const int64_t sum = g_named.lineSum;
    // A rest of 0 counts as positive. With a rest of 500, a sum of 600 is refused and -600 is
    // allowed; with a rest of -100, a sum of -150 is refused; with a rest of 0, 50 is refused and
    // -50 is allowed.
    if ((rest < 0) != (sum < 0)) return false;
    if ((rest < 0 ? -rest : rest) >= (sum < 0 ? -sum : sum)) return false;
    static rt::Proxy<decl::dezorav::f_GetValSm_> f_GetValSm_;
    f_GetValSm_(nullptr, &restCopy, &restCopy);
    rt::XMessBoxStr(InLanguage(kRestTitle), InLanguage(kAboveRest), 0, 0, &restCopy);
    return true;
}

// Returns 1 when the dialog may close. The cheap checks come first, and the rest is looked up only
// once a commitment line is chosen, since that line is the key of the lookup.
int CheckKekvLine() {
    if (g_named.lineSum == 0) {
        ShowWarning(kZeroSum);
        FocusControl(&g_lineDialog, kSumControl);
        return 0;
    }
    if (ob::g_kekvLine.rkRcd == 0) {
        ShowWarning(kNoKekv);
        return 0;
    }
    decl::keltrin::KEKVLineInfo info;
    if (CommitmentLineInfo(info) && ExceedsRest(info.rest)) {
        FocusControl(&g_lineDialog, kSumControl);
        return 0;
    }
    return 1;
}

// A closed obligation's line dialog is read-only unless the user allowed editing it; an existing
// line keeps its KEKV.
void EnableKekvLineDlg() {
    const int editable = g_editor.editPosted == 0 && ob::g_rubFin.stt == 1 ? 0 : 1;
    XEnableCtl(&g_lineDialog, kLineControl, editable);
    XEnableCtl(&g_lineDialog, kSumControl, editable);
    XShowCtl(&g_lineDialog, kLineNameControl, editable == 0 ? 1 : 0);
    if (!HasCurrentLine()) return;
    // For an existing line this overrides the settings above and hides both KEKV controls; the sum
    // control keeps its state.
    for (const uint32_t control : {kLineControl, kLineNameControl}) {
        XShowCtl(&g_lineDialog, control, 0);
        XEnableCtl(&g_lineDialog, control, 0);
    }
}

// A new line offers only the KEKVs the obligation has no line of yet; an existing line keeps its own.
int KekvComboFilter(const int32_t* kekv) {
    if (HasCurrentLine()) return 1;
    // The candidate is written into the row buffer because the key search reads it from there. The
    // early return above protects an existing line's KEKV from this, and TakeCommitmentLine sets
    // the final one for a new line.
    ob::g_kekvLine.kekRcd = *kekv;
    return rt::XKeyExists(Lines(), 1) != 0 ? 0 : 1;
}

// The legal commitment's KEKV lines, the chosen one into the line's cell.
void AttachKekvCombo() {
    namespace kavune = decl::kavune;
    static rt::Proxy<decl::keltrin::b_RubKEKVProc_> b_RubKEKVProc_;
    static rt::Proxy<kavune::f_cmbAddUsrCombo_> f_cmbAddUsrCombo_;
    static rt::Proxy<kavune::s_Cmb_ReadItem_> s_Cmb_ReadItem_;
    // The combo gets the address of rkRcd in the row buffer, so a choice changes the buffer before
    // OK; EditLine reloads the row on cancel for this reason.
    const decl::keltrin::KEKVComboData data{&ob::g_kekvLine.rkRcd, ob::g_rubRec.rcd, ob::g_rubFin.rcd, KekvComboFilter};
    f_cmbAddUsrCombo_(kLineControl, kLineNameControl, kavune::AsComboProc(b_RubKEKVProc_.Entry()), &data,
                      static_cast<int>(sizeof data));
    s_Cmb_ReadItem_(0);
}

void OpenLineDialog() {
    AttachKekvCombo();
    EnableKekvLineDlg();
    const bool newLine = !HasCurrentLine();
    // AddLine sets the number to 0 to request one here. NextKekvLineNo gives a number only while
    // no record is current, which holds for a new line.
    if (newLine && g_named.lineNumber == 0) g_named.lineNumber = NextKekvLineNo();
    if (newLine) ob::g_kekvLine.date = NoteDateFor(ob::g_rubFin.dt);
    FocusControl(&g_lineDialog, newLine ? kLineControl : kSumControl);
}

int LineDialogEvent(int event, intptr_t argument) {
    const auto control = static_cast<uint32_t>(argument);
    switch (event) {
        case kEventOpened:
            OpenLineDialog();
            break;
        case kEventFocusEntered:
            EnableKekvLineDlg();
            rt::XMnuItemEnable(0, kEventOk, g_named.lineNumber != 0 ? 1 : 0);
            break;
        case kEventFieldChanged:
            // Choosing a line replaces the typed sum with the commitment's rest, so a sum entered
            // earlier is lost.
            if (control == kLineControl || control == kLineNameControl) TakeCommitmentLine();
            if (control == kSumControl) ob::RoundTypedSum(NamedField("sRub_KEKVSm"));
            break;
        case kEventOk:
            if (CheckKekvLine() != 0) rt::XEndForm(kEventOk);
            break;
        case kEventCancel:
        case kEventEsc:
            // Both ways out end with the same code, so RunLineDialog reports false for either.
            rt::XEndForm(kEventCancel);
            break;
        default:
            break;
    }
    return 0;
}

bool RunLineDialog() {
    const CFormCallback callback(LineDialogEvent);
    return rt::XRunForm(&g_lineDialog, &callback, &rt::g_meroModule) == kEventOk;
}

// The dialog's values into the line in the buffer; the rest follows the sum and what was paid.
void TakeDialogValues() {
    ob::KekvLineRecord& line = ob::g_kekvLine;
    line.sm = g_named.lineSum;
    line.smOpl = g_named.linePaid;
    line.owP = g_named.linePrepaid;
    line.kekNpp = g_named.lineNumber;
    // A sum of 500 with 200 paid leaves 300.
    line.smRest = line.sm - line.smOpl;
}

void EditLine() {
    ShowKekvRow();
    if (RunLineDialog()) {
        g_editor.modified = 1;
        TakeDialogValues();
        rt::XUpdate(Lines());
    } else {
        rt::XLoadCurrent(Lines());  // the dialog's changes to the buffer are dropped
    }
    RefreshKekvGrid();
}

void AddLine() {
    ob::KekvLineRecord& line = ob::g_kekvLine;
    // Without a current record the dialog, the combo filter and the numbering treat the line as
    // new; this has to happen before the dialog runs.
    rt::XUnposition(Lines());
    rt::XClearRecord(Lines());
    ClearKekvLineSums();
    g_named.lineNumber = 0;
    if (!RunLineDialog()) return;
    g_editor.modified = 1;
    // The record number is reserved only after OK, so a cancelled dialog uses none up.
    line.rcd = maltorn::s_InsertRecordPrm_(&ob::g_rubFkekTable, __FILE_NAME__, __LINE__);
    line.year = g_named.registerYear;
    line.finRcd = ob::g_rubFin.rcd;
    line.recRcd = ob::g_rubRec.rcd;
    TakeDialogValues();
    rt::XInsert(Lines());
    // Runs before RefreshKekvGrid, whose totals scan reads other rows through the buffer that
    // still holds the new line's code and sum here.
    if (g_named.anlKekvLevel != 0) {
        // The cards under the line's KEKV code take no more than the line.
        LimitAnlTreeByKEKV(line.kekvCd, static_cast<uint8_t>(g_named.anlKekvLevel), DeepestAnlTreeLevel(), line.sm, 0);
        RebuildRfoAnlTree();
    }
    RefreshKekvGrid();
}

void DeleteLine() {
    if (maltorn::s_InquiryBox_(MessageCode{0x90303, 2}) != decl::maltorn::kAnswerYes) return;
    g_editor.modified = 1;
    rt::XDelete(Lines());
    RefreshKekvGrid();
}

}  // namespace

// Returns 1 for a handled event and 0 for one that is unknown or not permitted at the moment.
int KekvPageProc(int event) {
    switch (event) {
        case kRefreshGrid:
            rt::XRefreshCtl(ObligationForm(), kKekvGrid);
            return 1;
        case kEventRowStyle:
            ShowKekvRow();
            return 1;
        case kEditLine:
        case static_cast<int>(kKekvGrid):
            if (!MayEditLine()) return 0;
            EditLine();
            return 1;
        case kEventDeleteRequest:
        case kDeleteLineKey:
            if (!MayDeleteLine()) return 0;
            DeleteLine();
            return 1;
        case kEventInsertRequest:
            if (!MayAddLine()) return 0;
            AddLine();
            return 1;
        case kHeaderLock:
        case kHeaderLockMenu:
            ToggleRfoHeaderLock(0);
            return 1;
        default:
            return 0;
    }
}

// Flag 0 flips the user's lock and its menu mark. Another value applies the default for the
// obligation without flipping: controls off in state 1, on otherwise, and nothing at all once the
// user has unlocked the header.
void ToggleRfoHeaderLock(uint8_t flag) {
    uint8_t& unlocked = g_editor.headerUnlocked;
    if (flag != 0 && unlocked != 0) return;
    int enabled = flag != 0 && ob::g_rubFin.stt == 1 ? 0 : 1;
    if (flag == 0) {
        unlocked = unlocked == 0 ? 1 : 0;
        rt::XMnuItemCheck(kHeaderMenu, kHeaderLockMenu, unlocked);
        enabled = unlocked;
    }
    // Overrides both modes: in an editor that is not editable the menu mark still flips, but the
    // controls stay disabled.
    if (g_editor.editable == 0) enabled = 0;
    for (const uint32_t control : kHeaderControls) XEnableCtl(ObligationForm(), control, enabled);
}

}  // namespace velta::brasko
