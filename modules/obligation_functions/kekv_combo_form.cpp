/*
 * Lets the user pick one KEKV line of a legal commitment, either from a grid in a modal form or by
 * typing its code into a combo. b_RubKEKVProc_ sorts the combo's messages, ChooseLine runs the
 * form with KEKVDictionEvent as its callback, and TakeTypedCode looks a code up without a form.
 * Both ways open the module's one combo set, read the found row from g_comboRow and close the set
 * before returning. Opening that set again while the form runs would replace it under the grid.
 */
#include "kekv_combo_form.h"

#include "kekv_combo_set.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/gribal.h"
#include "velta/abi/procs/kavune.h"
#include "velta/controls.h"
#include "velta/fields.h"
#include "velta/form_frame.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::keltrin {
namespace {

namespace keltrin = decl::keltrin;
namespace kav = decl::kavune;

constexpr uint32_t kGrid = kFirstGridControl;
constexpr int kRefresh = 351;
constexpr int kChoose = 1100;
constexpr int kEditLine = 318;
constexpr uint32_t kByCode = 2;
constexpr uint16_t kTextChars = 50;  // a caller's code and name texts

rt::FormFrame<> g_form("FIN\\wRubKEKVCmb");

rt::Proxy<decl::gribal::s_SP_Read_> s_SP_Read_;
rt::Proxy<kav::s_Mnu_ItemFlag_> s_Mnu_ItemFlag_;
rt::Proxy<decl::dezorav::f_GetValSm_> f_GetValSm_;

bool HasCurrentLine() { return rt::XHasRecord(KEKVComboSet()) != 0; }

// Choosing, editing, deleting and Enter need a line to stand on; nothing else is offered.
int KEKVCmdState(int command) {
    switch (command) {
        case kEventOk:
        case kEditLine:
        case kEventDeleteRequest:
        case kEventEnter:
            return HasCurrentLine() ? 1 : 0;
        default:
            return 0;
    }
}

// The states depend on the row the set stands on, so they are worked out again at each
// kEventMenuStates and not just once at opening.
void SetCommandStates() {
    constexpr int kLineMenu = 193, kListMenu = 212, kViewMenu = 786;
    for (int item : {338, kEditLine, 322}) s_Mnu_ItemFlag_(kLineMenu, item, kav::kMenuHidden, 0);
    s_Mnu_ItemFlag_(kListMenu, 321, kav::kMenuHidden, 1);
    s_Mnu_ItemFlag_(kListMenu, 366, kav::kMenuHidden, 1);
    s_Mnu_ItemFlag_(kViewMenu, 389, kav::kMenuHidden, 1);
    s_Mnu_ItemFlag_(kLineMenu, 322, kav::kMenuDisabled, KEKVCmdState(kEventDeleteRequest));
    s_Mnu_ItemFlag_(kLineMenu, kEditLine, kav::kMenuDisabled, KEKVCmdState(kEditLine));
    s_Mnu_ItemFlag_(kLineMenu, kEventEnter, kav::kMenuDisabled, KEKVCmdState(kEventEnter));
    s_Mnu_ItemFlag_(kListMenu, kEventEnterAlt, kav::kMenuDisabled, KEKVCmdState(kEventEnter));
    XEnableCtl(nullptr, kEventOk, KEKVCmdState(kEventOk));
}

int KEKVDictionEvent(int event, intptr_t) {
    TableDescr* set = KEKVComboSet();
    switch (event) {
        case kEventOpened:
            rt::XBindGrid(nullptr, kGrid, set);
            rt::XTop(set);
            f_GetValSm_(nullptr, KEKVComboField("sRub_CmbKEKSm"), nullptr);
            // The first refresh goes through the kRefresh command, so it takes the same path as a
            // later one.
            rt::XSendCmdEx(kRefresh);
            break;
        case kRefresh:
            rt::XRefreshCtl(nullptr, kGrid);
            break;
        case kEventEnter:
        case kChoose:
            // Enter and the choose command end the form with the same result as OK, and only on a
            // row, so ChooseLine has a single outcome to accept.
            if (HasCurrentLine()) rt::XEndForm(kEventOk);
            break;
        case kEventMenuStates:
            if (set != nullptr) SetCommandStates();
            break;
        default:
            break;
    }
    return 0;
}

// The user picks a line of the commitment: it goes to the cell, its KEKV's code and name to the
// fields; 1 when one was picked, else nothing changes.
int ChooseLine(int32_t* cell, int32_t commitment, int32_t obligation, MeroFD* code, MeroFD* name,
               keltrin::KekvComboFilter filter) {
    // Commitment 0 would open the set over the lines of every commitment, so it is turned away
    // here.
    if (commitment == 0) return 0;
    int chosen = 0;
    if (OpenKEKVComboSet(commitment, obligation, 0, filter)) {
        const CFormCallback callback(KEKVDictionEvent);
        // The row is checked again because the form's result alone does not prove that the set
        // stands on a line.
        if (rt::XRunForm(&g_form, &callback, &rt::g_meroModule) == kEventOk && HasCurrentLine()) {
            // The row is loaded into g_comboRow before its ids are read below.
            rt::XLoadCurrent(KEKVComboSet());
            if (cell != nullptr) *cell = g_comboRow.rcd;
            // The dictionary call takes the id by address, so it gets a copy and not the row's own
            // cell.
            int32_t kekv = g_comboRow.kekRcd;
            s_SP_Read_(&kekv, code, name, 1, 1);
            chosen = 1;
        }
    }
    CloseKEKVComboSet();
    return chosen;
}

// A typed code is taken when it is the code of a line of the commitment that the filter offers.
bool TakeTypedCode(MeroFD* code, MeroFD* name, const keltrin::KEKVComboData& data) {
    // The caller must pass a code field that is not null, since its storage is read as the search
    // text.
    bool taken = false;
    if (OpenKEKVComboSet(data.commitment, data.obligation, 0, data.filter)) {
        TableDescr* set = KEKVComboSet();
        rt::XSelectIndex(set, kByCode);
        // The key is searched through the set's own code field, so the index must be selected and
        // this field filled before XGetKey.
        rt::XSetFldText(KEKVComboField("sRub_CmbKEKCd"), static_cast<const char*>(code->storage));
        // The filter is asked about the found row too, so a code that exists but is refused counts
        // as not found.
        if (rt::XGetKey(set, __FILE_NAME__, __LINE__) != 0 && OffersCurrentKekv()) {
            int32_t kekv = g_comboRow.kekRcd;
            // The caller's cell changes only after the dictionary has given the code and name; a
            // result of 0 leaves the old line id in it.
            taken = s_SP_Read_(&kekv, code, name, 1, 1) != 0;
            if (taken && data.line != nullptr) *data.line = g_comboRow.rcd;
        }
    }
    CloseKEKVComboSet();
    return taken;
}

MeroFD* ControlField(uint32_t control) { return control != 0 ? rt::XCtlFD(nullptr, control) : nullptr; }
// Only the first character is looked at: a missing field is empty, while a text of one blank is
// not.
bool IsEmpty(const MeroFD* text) { return text == nullptr || static_cast<const char*>(text->storage)[0] == '\0'; }
void Empty(MeroFD* text) {
    if (text != nullptr) rt::XSetFldText(text, "");
}

}  // namespace

// The caller's buffers are wrapped as text fields of 50 characters, so each one given must have
// room for that many; a null buffer becomes a null field.
int f_RubKEKVDiction_(int32_t* line, int32_t commitment, int32_t obligation, char* code, char* name,
                      keltrin::KekvComboFilter filter) {
    MeroFD codeField = DataField("sRub_KEKVCd", code, kTypeText, kTextChars);
    MeroFD nameField = DataField("sRub_KEKVNm", name, kTypeText, kTextChars);
    return ChooseLine(line, commitment, obligation, code != nullptr ? &codeField : nullptr,
                      name != nullptr ? &nameField : nullptr, filter);
}

// A combo without a code control has an empty code.
int b_RubKEKVProc_(int message, uint32_t codeControl, uint32_t nameControl, keltrin::KEKVComboData* data) {
    if (data == nullptr) return 0;
    MeroFD* code = ControlField(codeControl);
    MeroFD* name = ControlField(nameControl);
    int result = 0;
    // Wiping the code by hand and the clear message both reset the texts and set the line to 0,
    // but only the clear message is reported as handled.
    if ((message == kav::kComboEdited && IsEmpty(code)) || message == kav::kComboClear) {
        Empty(code);
        Empty(name);
        if (data->line != nullptr) *data->line = 0;
        result = message == kav::kComboClear ? 1 : 0;
    } else if (message == kav::kComboShow && !IsEmpty(code)) {
        // The name goes first, so that the previous KEKV's name does not stay beside a code that
        // is not found.
        Empty(name);
        // An unknown or refused code asks for kComboSelect, which the branch below answers with
        // the selection form; the result is 1 either way.
        if (!TakeTypedCode(code, name, *data)) rt::XCtlCommand(kav::kComboSelect, rt::XCurFrame(), codeControl);
        result = 1;
    } else if (message == kav::kComboSelect) {
        result = ChooseLine(data->line, data->commitment, data->obligation, code, name, data->filter);
    }
    return result;
}

}  // namespace velta::keltrin
