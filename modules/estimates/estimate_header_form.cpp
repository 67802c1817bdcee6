/*
 * Runs the header form over the shared g_tervane buffer and, in a separate call, writes that
 * buffer to the database. RunEstimateHeaderForm stores the parameters and starts the form, whose
 * events arrive at TervaneFrmProc. Opening reads the setting and the rights and binds the
 * controls, a field change applies its rules and recomputes which controls are enabled, and OK
 * ends the form only when the header's checks pass. The form's handlers do not write the header
 * themselves; SaveEstimateHeader does.
 */
#include "estimate_header_form.h"

#include "card_file_change.h"
#include "combos.h"
#include "estimate_header.h"
#include "estimate_tables.h"
#include "estimates/exports.h"
#include "estimates_window.h"
#include "header_audit.h"
#include "header_writers.h"
#include "obligation_tables.h"
#include "posted_rows.h"
#include "settings.h"
#include "velta/abi/procs/holven.h"
#include "velta/abi/procs/kavune.h"
#include "velta/controls.h"
#include "velta/form_frame.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/procs/maltorn.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/tables.h"
#include "write_failure.h"

namespace velta::estimates {

namespace {

using obligations::FieldOf;

// The form's own control numbers, used to bind and enable controls and to recognise the changed
// one; they must agree with the form.
enum Control : uint32_t {
    kName = 0x6000001,
    kDetail = 0x6000002,
    kView = 0x6000003,
    kFund = 0x6000004,
    kBudget = 0x6000005,
    kState = 0x6000006,
    kUnit = 0x6000007,
    kCardFile = 0x6000008,
    kPlanKekv = 0x6000009,
    kPlanKekvName = 0x600000a,
    kMainPlan = 0x8000001,
    kInitialPlan = 0x8000002,
    kShortKekv = 0x8000003,
    kFullKekv = 0x8000004,
    kCreditKekv = 0x8000005,
    kWithoutKekv = 0x8000006,
    kKdb = 0x8000007,
    kGrantKekv = 0x8000008,
    kKindPanel = 0x9000001,
    kHiddenPanel = 0x2000003,
};

constexpr uint8_t kPlanKekvKind = 6;
constexpr int kRightsObject = 6;
constexpr int kEstimateProcess = 30;
// Bits of g_rights: the value 1 opens the plan flags, 4 the state, and 5 both.
constexpr uint32_t kPlanRight = 1;
constexpr uint32_t kStateRight = 4;

rt::FormFrame<&TervaneFrmProc> g_form("KSH\\wTervaneFrm");

HeaderFormParams g_params;
// Read at opening, for the control states; Confirm reads the setting again for its checks.
uint8_t g_detailSetting = 0;
uint32_t g_rights = 0;
int16_t g_cardFile = 0;  // the card file before the last change
HeaderAudit g_audit(g_tervane.nm, &g_tervane.dat, &g_tervane.rcd);
decl::tervane::KekvComboBlock g_planKekvBlock;

// The plan KEKV and its name are not in the table, because AttachPlanKekvCombo serves them.
// Without a host window nothing is bound.
void Bind() {
    if (rt::g_meroWindow == nullptr) return;
    const struct {
        uint32_t control;
        const char* field;
    } bindings[] = {{kName, "Tervane_Nm"},          {kDetail, "Tervane_Detail"},
                    {kView, "Tervane_View"},        {kFund, "Tervane_Fond"},
                    {kBudget, "Tervane_Bjt"},       {kState, "Tervane_Stt"},
                    {kUnit, "Tervane_EI"},          {kCardFile, "Tervane_AnlKrt"},
                    {kMainPlan, "Tervane_GlPlan"},  {kInitialPlan, "Tervane_OrPlan"},
                    {kShortKekv, "Tervane_SKEKV"},  {kFullKekv, "Tervane_KEKV"},
                    {kCreditKekv, "Tervane_KKEKV"}, {kWithoutKekv, "Tervane_NoKEKV"},
                    {kKdb, "Tervane_KDB"},          {kGrantKekv, "Tervane_NKEKV"}};
    for (const auto& binding : bindings)
        rt::g_meroWindow->BindControl(&g_form, binding.control, FieldOf(g_tervaneTable, binding.field));
}

void AttachPlanKekvCombo() {
    static rt::Proxy<decl::kavune::f_cmbAddUsrCombo_> f_cmbAddUsrCombo_;
    // The block points at the buffer's kekvDop, the field that the confirmation requires for view
    // 1.
    g_planKekvBlock = {&g_tervane.kekvDop, kPlanKekvKind};
    f_cmbAddUsrCombo_(kPlanKekv, kPlanKekvName, KshKEKVCmbProc, &g_planKekvBlock,
                      static_cast<int>(sizeof g_planKekvBlock));
}

// Which KEKV-kind boxes the site's detail setting leaves to the user.
struct KekvKinds {
    bool full, shortKekv, credit, grant;
};
// The results are listed as full, short, credit, grant. A new monthly header of view 0 gives
// {false, true, false, true} under setting 1, which fits the confirmation's demand for the short
// KEKV or nKekv, and {true, false, true, false} under setting 0. For an existing header the full
// and short kinds stay closed.
KekvKinds EnabledKekvKinds() {
    const bool annual = g_tervane.detail != 0;
    const bool viewZero = g_tervane.view == 0;
    const bool grantMonthly = !annual && !viewZero;
    if (g_detailSetting != 0) {
        const bool grant = (!annual && viewZero) || (annual && !viewZero);
        if (g_params.isNew != 0) return {annual, !annual, annual && viewZero, grant};
        return {false, false, !grantMonthly, grant};
    }
    if (g_params.isNew != 0) return {true, false, !annual && viewZero, grantMonthly};
    return {false, false, true, grantMonthly};
}

// The states follow from the buffer, the rights and the parameters, so this has to run again after
// every change to the header.
void SetControlStates() {
    const bool isNew = g_params.isNew != 0;
    const bool editable = g_params.readOnly == 0;
    const bool approved = g_tervane.stt != 0;
    // Postings are looked up only for an approved header. Once one is found the state control is
    // closed, so the approval cannot be withdrawn here.
    const bool posted = approved && FindPostedEstimateOrg(g_tervane.rcd, GetKshOrgTopLevel()) != 0;
    const KekvKinds kinds = EnabledKekvKinds();
    // Fund 0 opens the KDB box and fund 1 the box without KEKV, so these two are never open
    // together.
    const struct {
        uint32_t control;
        bool enabled;
    } states[] = {
        {kName, editable},
        {kDetail, isNew && g_detailSetting != 0},
        {kView, isNew},
        {kFund, isNew},
        {kBudget, isNew},
        {kKindPanel, isNew},
        {kState, editable && (g_rights & kStateRight) != 0 && !posted},
        {kMainPlan, (g_rights & kPlanRight) != 0 && !approved},
        {kInitialPlan, (g_rights & kPlanRight) != 0 && !approved},
        {kWithoutKekv, isNew && g_tervane.fond == 1},
        {kKdb, isNew && !approved && g_tervane.fond == 0},
        {kCardFile, editable && !approved},
        {kPlanKekv, g_tervane.view == 1},
        {kPlanKekvName, g_tervane.view == 1},
        {kFullKekv, !approved && kinds.full},
        {kShortKekv, !approved && kinds.shortKekv},
        {kCreditKekv, !approved && kinds.credit},
        {kGrantKekv, !approved && kinds.grant},
    };
    for (const auto& state : states) XEnableCtlFlag(&g_form, state.control, state.enabled);
}

void Open() {
    static rt::Proxy<decl::holven::f_GetAccessObjectAdv_> f_GetAccessObjectAdv_;
    g_detailSetting = ReadDetailKind();
    // The record and its defaults come before the binding and the audit's opening, so both start
    // from a filled header.
    if (g_params.isNew != 0) {
        maltorn::s_InsertRecordPrm_(&g_tervaneTable, __FILE_NAME__, __LINE__);
        NewEstimateDefaults();
    }
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    f_GetAccessObjectAdv_(kRightsObject, kEstimateProcess, nullptr, info != nullptr ? info->user : 0, 0, &g_rights);
    Bind();
    CardFileOpened();
    // Kept so that the first change of the card file already has a previous value to pass on.
    g_cardFile = g_tervane.anlKrt;
    AttachPlanKekvCombo();
    g_audit.Opened();
    XShowCtl(&g_form, kHiddenPanel, false);
    // Comes last because it reads the setting, the rights and the header prepared above.
    SetControlStates();
}

// A KEKV-kind box was set: the kinds it excludes go.
void KekvKindSet(uint32_t control) {
    // Full and short exclude each other, and both exclude the box without KEKV. Credit may stand
    // beside either, so it clears only noKekv. A box that was cleared changes nothing, and nKekv
    // is never touched.
    switch (control) {
        case kShortKekv:
            if (g_tervane.sKekv == 0) return;
            g_tervane.kekv = 0;
            g_tervane.noKekv = 0;
            return;
        case kFullKekv:
            if (g_tervane.kekv == 0) return;
            g_tervane.sKekv = 0;
            g_tervane.noKekv = 0;
            return;
        case kCreditKekv:
            if (g_tervane.kKekv != 0) g_tervane.noKekv = 0;
            return;
        default:  // without KEKV
            if (g_tervane.noKekv == 0) return;
            g_tervane.kKekv = 0;
            g_tervane.kekv = 0;
            g_tervane.sKekv = 0;
            return;
    }
}

// Applies the rules of a changed control; false when the change was refused.
bool ApplyChange(uint32_t control) {
    // Clearing a plan flag needs no check; setting one goes to PlanFlagSet, which may clear it
    // again.
    switch (control) {
        case kMainPlan:
            return g_tervane.glPlan == 0 || PlanFlagSet(true);
        case kInitialPlan:
            return g_tervane.orPlan == 0 || PlanFlagSet(false);
        case kShortKekv:
        case kFullKekv:
        case kCreditKekv:
        case kWithoutKekv:
            KekvKindSet(control);
            return true;
        case kDetail:
        case kView:
            // Detail and view decide which kinds may be chosen, so earlier choices are dropped and
            // must be made again; noKekv stays.
            g_tervane.kekv = g_tervane.sKekv = g_tervane.kKekv = g_tervane.nKekv = 0;
            return true;
        case kFund:
            g_tervane.budget = g_tervane.fond;
            // The KDB box is closed for any fund but 0, so a value left in it could no longer be
            // cleared by the user.
            if (g_tervane.fond != 0) g_tervane.kdb = 0;
            return true;
        case kCardFile: {
            const int16_t previous = g_cardFile;
            CardFileChanged(previous);
            // The field is read again after the handler. Going from 3 to 5, a 5 found here is kept
            // as the next previous value and counts as a change; a 3 means the change did not
            // stand.
            g_cardFile = g_tervane.anlKrt;
            return g_tervane.anlKrt != previous;
        }
        default:
            return true;
    }
}

void Changed(uint32_t control) {
    // Only an accepted change reaches the audit, but the states and the form are renewed in both
    // cases, since a refusal may have cleared a flag in the buffer.
    if (ApplyChange(control)) g_audit.Changed();
    SetControlStates();
    rt::XRefreshForm(&g_form);
}

int Confirm() {
    const int8_t shortKekv = g_tervane.sKekv;
    const bool confirmed = ConfirmEstimateHeader(g_params.isNew != 0, ReadDetailKind());
    // The checks may have corrected the short-KEKV flag. If it is now set, the kinds it excludes
    // are cleared as if the user had set it; if it is now 0, the call does nothing.
    if (g_tervane.sKekv != shortKekv) KekvKindSet(kShortKekv);
    if (!confirmed) {
        SetControlStates();
        rt::XRefreshForm(&g_form);
        // The form is not ended on this path, so the user can correct the header and confirm
        // again.
        return 1;
    }
    g_audit.Confirmed();
    rt::XEndForm(kEventOk);
    return 0;
}

}  // namespace

int RunEstimateHeaderForm(const HeaderFormParams& params) {
    // Copied before the run, because the opening event already reads the parameters.
    g_params = params;
    const CFormCallback callback(static_cast<MeroBFrame*>(&g_form));
    return rt::XRunForm(&g_form, &callback, &rt::g_meroModule);
}

int TervaneFrmProc(int event, intptr_t argument) {
    switch (event) {
        case kEventOpened:
            Open();
            return 0;
        case kEventFieldChanged:
            Changed(static_cast<uint32_t>(argument));
            return 0;
        case kEventOk:
            return Confirm();
        // Both ways out end the form with the same cancel code.
        case kEventCancel:
        case kEventEsc:
            rt::XEndForm(kEventCancel);
            return 0;
        default:
            g_audit.OnEvent(event, g_params.isNew != 0, &g_form);
            return 0;
    }
}

// The header and the distributions of a replaced card file go together or not at all. The table-value
// service and the transaction only note a refusal, so the user hears of it here.
int SaveEstimateHeader(bool isNew) {
    rt::TableTransaction transaction(&g_tervaneTable);
    if (!obligations::Saved(transaction.IsOpen())) return 0;
    const uint8_t written = isNew ? g_tervaneHeader.Insert(g_tervane.rcd) : g_tervaneHeader.Update(g_tervane.rcd);
    // The distributions go only after the header is written. A 0 from either step returns before
    // the commit, so the header does not stay without the other change.
    if (!obligations::Saved(written != 0) || DeleteReplacedDistributions(g_tervane.rcd) == 0) return 0;
    return obligations::Saved(transaction.Commit() == 1) ? 1 : 0;
}

}  // namespace velta::estimates
