/*
 * Runs three small forms and reports whether the user confirmed them. Their date and switch fields
 * are bound by name to variables kept here, so AskHistoryDate and RunDateChangeForm load those
 * variables before the run and hand the result over only after OK. Two forms run without an event
 * handler; the date-change form has one that keeps each date control in step with its switch.
 */
#include "maintenance_forms.h"

#include "table_definition.h"
#include "velta/abi/forms.h"
#include "velta/controls.h"
#include "velta/forms.h"
#include "velta/module.h"

namespace velta::network {

namespace {

constexpr uint32_t kOpeningControl = 0x6000012;
constexpr uint32_t kClosingControl = 0x600000B;
constexpr uint32_t kOpeningSwitch = 0x8000001;
constexpr uint32_t kClosingSwitch = 0x8000002;

DateChange g_dateChange;
uint16_t g_historyDate;

MeroFD g_openingField = DataField("GrpChng_DtBeg", &g_dateChange.opening, kTypeDate);
MeroFD g_closingField = DataField("GrpChng_DtEnd", &g_dateChange.closing, kTypeDate);
MeroFD g_useOpeningField = DataField("sw_DtBeg", &g_dateChange.useOpening, obligations::kInt8);
MeroFD g_useClosingField = DataField("sw_DtEnd", &g_dateChange.useClosing, obligations::kInt8);
MeroFD g_historyDateField = DataField("KshHistoryDateClose", &g_historyDate, kTypeDate);

class Form final : public MeroBFrame {
public:
    explicit Form(const char* resource) : MeroBFrame(resource, &rt::g_meroModule) {}
};
Form g_closingForm("FIN\\wKshOrgDel");
Form g_historyForm("KSH\\wKshHisDel");
Form g_dateChangeForm("FIN\\wKshGrpChng");

// The forms without a handler of their own close on their buttons.
bool RunPlain(Form& form) {
    // The cast gives the null pointer its handler type for the constructor.
    const CFormCallback callback(static_cast<FormHandler>(nullptr));
    return rt::XRunForm(&form, &callback, &rt::g_meroModule) == kEventOk;
}

void EnableDates() {
    const int opening = g_dateChange.useOpening != 0 ? 1 : 0;
    const int closing = g_dateChange.useClosing != 0 ? 1 : 0;
    XEnableCtl(nullptr, kOpeningControl, opening);
    // Both dates are shown whatever the switches say; a switch only enables or disables its own
    // date.
    XShowCtl(nullptr, kOpeningControl, 1);
    XEnableCtl(nullptr, kClosingControl, closing);
    XShowCtl(nullptr, kClosingControl, 1);
}

int KshGrpChngProc(int event, intptr_t argument) {
    const auto control = static_cast<uint32_t>(argument);
    switch (event) {
        case kEventOpened:
            EnableDates();
            break;
        case kEventFieldChanged:
            if (control == kOpeningSwitch || control == kClosingSwitch) EnableDates();
            break;
        case kEventOk:
        case kEventEsc:
        case kEventCancel:
            // The closing event is passed on as the form's result, which RunDateChangeForm
            // compares with kEventOk.
            rt::XEndForm(event);
            break;
        default:
            break;
    }
    return 0;
}

}  // namespace

bool RunClosingDateForm() { return RunPlain(g_closingForm); }

uint16_t AskHistoryDate() {
    // Cleared so that a date from an earlier run is not offered again; an empty date confirmed
    // with OK reads 0, like a cancel.
    g_historyDate = 0;
    return RunPlain(g_historyForm) ? g_historyDate : 0;
}

bool RunDateChangeForm(DateChange& dates) {
    // The form edits this copy, so a cancel leaves the caller's dates as they were.
    g_dateChange = dates;
    const CFormCallback callback(&KshGrpChngProc);
    if (rt::XRunForm(&g_dateChangeForm, &callback, &rt::g_meroModule) != kEventOk) return false;
    dates = g_dateChange;
    return true;
}

std::vector<FdHead*> MaintenanceFormFields() {
    // These point at objects that live as long as the module, so the caller must not free them.
    return {&g_openingField, &g_closingField, &g_useOpeningField, &g_useClosingField, &g_historyDateField};
}

}  // namespace velta::network
