/*
 * Lets the user choose an organisational unit, a date range and a register number in a form.
 * f_RfoSelectInfo_ copies the caller's values into g_selection, runs the form and copies them back
 * only after OK. Meanwhile the controls work on g_selection through the field descriptors, and
 * RfoSelectEvent sets up the form and switches its controls. There is one g_selection, so runs
 * must not overlap.
 */
#include "register_selection.h"

#include "table_definition.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/lantem.h"
#include "velta/abi/procs/maltorn.h"
#include "velta/controls.h"
#include "velta/form_frame.h"
#include "velta/module.h"
#include "velta/proxies.h"
#include "velta/values.h"

namespace velta::keltrin {

namespace {

constexpr uint32_t kOrgUnitControl = 0x6000001;
constexpr uint32_t kFromControl = 0x6000002;
constexpr uint32_t kToControl = 0x6000003;
constexpr uint32_t kNumberControl = 0x6000004;
constexpr uint8_t kOrgUnitComboKind = 6;

// The selection kept from one run to the next; a run starts from the caller's values.
struct RegisterSelection {
    uint8_t kind;
    int16_t orgUnit;
    uint16_t from;
    uint16_t to;
    int32_t number;
} g_selection;

namespace ob = obligations;

MeroFD g_kindField = ob::StoredField("sRubD_Tou", nullptr, &g_selection.kind, ob::kByte);
MeroFD g_orgUnitField = ob::StoredField("sRubD_OuRcd", nullptr, &g_selection.orgUnit, ob::kInt16);
MeroFD g_fromField = ob::StoredField("sRubD_Date", nullptr, &g_selection.from, ob::kDate);
MeroFD g_toField = ob::StoredField("sRubD_Date2", nullptr, &g_selection.to, ob::kDate);
MeroFD g_numberField = ob::StoredField("sRubD_Nmr", nullptr, &g_selection.number, ob::kInt32);

rt::FormFrame<> g_form("FIN\\wRfoR");

void BindControls() {
    // The organisational unit is missing here because its combo gets a pointer to
    // g_selection.orgUnit in its own block.
    const struct {
        uint32_t control;
        MeroFD* field;
    } bindings[] = {{kFromControl, &g_fromField}, {kToControl, &g_toField}, {kNumberControl, &g_numberField}};
    for (const auto& binding : bindings) rt::g_meroWindow->BindControl(nullptr, binding.control, binding.field);
}

void AttachOrgUnitCombo() {
    static rt::Proxy<decl::kavune::f_cmbAddUsrCombo_> f_cmbAddUsrCombo_;
    static rt::Proxy<decl::lantem::f_ProcCmbOu_> f_ProcCmbOu_;
    // Static because the combo is given its address, which must outlive this call; it is cleared
    // at each opening so that nothing remains from an earlier run.
    static decl::lantem::OrgUnitComboBlock block;
    block = {};
    block.orgUnit = &g_selection.orgUnit;
    block.kind = kOrgUnitComboKind;
    block.one = 1;
    f_cmbAddUsrCombo_(0, kOrgUnitControl, decl::kavune::AsComboProc(f_ProcCmbOu_.Entry()), &block,
                      static_cast<int>(sizeof block));
}

void Open() {
    static rt::Proxy<decl::maltorn::s_GetSrvDateTime_> s_GetSrvDateTime_;
    static rt::Proxy<decl::kavune::s_Cmb_ReadItem_> s_Cmb_ReadItem_;
    BindControls();
    AttachOrgUnitCombo();
    // A start date of 0 means the caller brought no period: both dates become the current one and
    // the number is emptied. Otherwise the caller's values stand.
    if (g_selection.from == 0) {
        g_selection.from = s_GetSrvDateTime_(0);
        g_selection.to = g_selection.from;
        rt::XClearFld(&g_numberField);
    }
    s_Cmb_ReadItem_(0);
    XEnableCtl(nullptr, kEventOk, 1);
}

// OK needs both dates; a register number belongs to a single day.
void EnableByDates() {
    XEnableCtl(nullptr, kEventOk, g_selection.from != 0 && g_selection.to != 0 ? 1 : 0);
    // Equal dates enable the number, a range such as day 5 to day 7 disables it.
    XEnableCtl(nullptr, kNumberControl, g_selection.from == g_selection.to ? 1 : 0);
}

// Esc and OK end the form with their own event code, which is what f_RfoSelectInfo_ compares with
// kEventOk.
int RfoSelectEvent(int event, intptr_t) {
    switch (event) {
        case kEventEsc:
            rt::XEndForm(kEventEsc);
            break;
        case kEventOpened:
            Open();
            break;
        case kEventFieldChanged:
            EnableByDates();
            break;
        case kEventOk:
            rt::XEndForm(kEventOk);
            break;
        default:
            break;
    }
    return 0;
}

}  // namespace

int f_RfoSelectInfo_(uint8_t* kind, int16_t* orgUnit, uint16_t* from, uint16_t* to, int32_t* number) {
    if (kind == nullptr || orgUnit == nullptr || from == nullptr || to == nullptr || number == nullptr) return 0;
    // The values follow the member order of RegisterSelection.
    g_selection = {*kind, *orgUnit, *from, *to, *number};
    const CFormCallback callback(&RfoSelectEvent);
    // Any ending but OK returns before the copies below, so the caller's variables stay untouched.
    if (rt::XRunForm(&g_form, &callback, &rt::g_meroModule) != kEventOk) return 0;
    *orgUnit = g_selection.orgUnit;
    *from = g_selection.from;
    *to = g_selection.to;
    *number = g_selection.number;
    *kind = g_selection.kind;
    return 1;
}

// The descriptors are static and point into g_selection; the caller gets their addresses, not
// ownership.
std::vector<FdHead*> RegisterSelectionFields() {
    return {&g_kindField, &g_orgUnitField, &g_fromField, &g_toField, &g_numberField};
}

}  // namespace velta::keltrin
