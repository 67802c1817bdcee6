/*
 * Runs the parameter form: opening clears or defaults the parameters, fills the combos and, in
 * change mode, sets up the certificate list. While that list is live it sees each event first, and
 * the form handles what the list does not take. A new budget rebuilds the KPKV combo, and a change
 * in a filtering combo drops the marks and refreshes the list. All state sits in the single
 * g_form, whose `listed` flag decides whether events, refreshes and closing may touch the list.
 */
#include "import_parameters_form.h"

#include "estimate_tables.h"
#include "estimates/exports.h"
#include "module_fields.h"
#include "table_definition.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/quentar.h"
#include "velta/controls.h"
#include "velta/fields.h"
#include "velta/form_frame.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/procs/maltorn.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::estimates {

namespace {

namespace kavune = decl::kavune;

constexpr int32_t kCertificateListKind = 27;
constexpr uint32_t kCertificateGrid = 0x9000001;
constexpr uint32_t kMonthTypeCombo = 0x6000001;
constexpr uint32_t kBudgetCombo = 0x6000002;
constexpr uint32_t kCertificateTypeCombo = 0x6000003;
constexpr uint32_t kPlanTypeCombo = 0x6000004;
constexpr uint32_t kKpkvCode = 0x6000008;
constexpr uint32_t kKpkvName = 0x6000009;
constexpr uint32_t kStateCombo = 0x600000a;
constexpr int kDictionaryCombo = 2;

rt::FormFrame<> g_frame("KSH\\wKshImpPrm");

struct FormState {
    bool changes;
    bool listed;
    kavune::DsrxList certificates;
    decl::tervane::KpkComboBlock kpkv;
};
FormState g_form{};

rt::Proxy<kavune::s_DSRX_Proc_> s_DSRX_Proc_;
rt::Proxy<kavune::s_DSRX_Refresh_> s_DSRX_Refresh_;
rt::Proxy<kavune::f_cmbAddUsrCombo_> f_cmbAddUsrCombo_;

// The export's parameter of that name; null while the module has none.
MeroFD* Parameter(const char* name) { return rt::AsDataField(rt::XEnvFindFD(name)); }

void ClearParameter(const char* name) {
    if (MeroFD* field = Parameter(name)) rt::XClearFld(field);
}

// An empty choice of budget and plan type starts on the first item.
void DefaultToOne(const char* name) {
    MeroFD* field = Parameter(name);
    // A value the parameter already holds is kept, so an earlier choice of budget or plan type
    // survives the next opening.
    if (field != nullptr && rt::XFldIsSet(field) == 0) rt::XSetFldText(field, "1");
}

uint8_t Budget() {
    const MeroFD* field = Parameter("prmImpBjt");
    // Reads one byte straight from the field's storage, so prmImpBjt must be a one-byte field.
    return field != nullptr ? *static_cast<const uint8_t*>(field->storage) : 0;
}

void AddKpkvCombo() {
    static rt::Proxy<decl::tervane::b_KshImpKPKCmbProc_> b_KshImpKPKCmbProc_;
    // Budget and year are taken at this moment. A later change of budget reaches the combo only
    // when it is removed and added again, as ValueChanged does.
    g_form.kpkv = {&g_values.kpkv, Budget(), g_values.year};
    f_cmbAddUsrCombo_(kKpkvCode, kKpkvName, kavune::AsComboProc(b_KshImpKPKCmbProc_.Entry()), &g_form.kpkv,
                      sizeof g_form.kpkv);
}

void AddDictionaryCombos() {
    static rt::Proxy<kavune::s_Cmb_AddItem_> s_Cmb_AddItem_;
    const struct {
        uint32_t control;
        const char* dictionary;
        const char* field;
    } combos[] = {{kMonthTypeCombo, "1967378", "prmImpMType"},
                  {kBudgetCombo, "1967367", "prmImpBjt"},
                  {kCertificateTypeCombo, "1967370", "prmImpSprTp"},
                  {kPlanTypeCombo, "1967380", "prmImpPlnTp"},
                  {kStateCombo, "1967362", "prmImpState"}};
    for (const auto& combo : combos)
        s_Cmb_AddItem_(0, combo.control, kDictionaryCombo, combo.dictionary, Parameter(combo.field), 0);
}

bool SetUpCertificateList() {
    static rt::Proxy<kavune::s_DSRX_InitEx_> s_DSRX_InitEx_;
    static rt::Proxy<kavune::s_DSRX_SetUniqueKeys_> s_DSRX_SetUniqueKeys_;
    static rt::Proxy<kavune::s_SDRX_SetMarkAbsField_> s_SDRX_SetMarkAbsField_;
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    kavune::DsrxList& list = g_form.certificates;
    // Resets the whole record, so nothing from an earlier run of the form remains in the members
    // not set below.
    list = {};
    list.frame = &g_frame;
    list.grid = kCertificateGrid;
    list.task = info != nullptr ? info->taskCode : 0;
    list.twenty = kCertificateListKind;
    list.dataSet = &g_kshChangesTable;
    list.markSet = kExportMarks;
    list.markByte = 64;
    if (s_DSRX_InitEx_(&list, rt::g_meroModule) == 0) return false;
    s_DSRX_SetUniqueKeys_(&list, "KshChng_Rcd");
    s_SDRX_SetMarkAbsField_(&list, "KshChng_Rcd");
    // Set only once the first refresh has succeeded. From then on KshImpPrmFormProc passes events
    // to the list and ValueChanged may refresh it.
    g_form.listed = s_DSRX_Refresh_(&list, 1) != 0;
    return g_form.listed;
}

int Opened() {
    for (const char* name :
         {"prmImpField1", "KshImp_NewNR", "KshImp_NewNmr", "KshImp_NewDt", "prmImpMType", "prmImpMinus"})
        ClearParameter(name);
    // Must come before AddKpkvCombo, which reads the budget; otherwise the combo would be built
    // for a budget that has not yet got its default.
    DefaultToOne("prmImpBjt");
    DefaultToOne("prmImpPlnTp");
    AddDictionaryCombos();
    AddKpkvCombo();
    // Change mode gives these three controls 1, 1 and 0, estimate mode 0, 0 and 1.
    rt::g_meroWindow->SetCtlParam(0, 0x2000002, g_form.changes ? 1 : 0);
    rt::g_meroWindow->SetCtlParam(0, 0x2000003, g_form.changes ? 1 : 0);
    rt::g_meroWindow->SetCtlParam(0, 0x2000005, g_form.changes ? 0 : 1);
    // The marks go before the list is first filled, so the user starts with no certificate marked
    // from an earlier run.
    DropExportMarks();
    if (g_form.changes && !SetUpCertificateList()) return 1;
    return 0;
}

void Closing() {
    static rt::Proxy<decl::quentar::s_PutMarkedRecordsToServer_> s_PutMarkedRecordsToServer_;
    static rt::Proxy<kavune::s_DSRX_Term_> s_DSRX_Term_;
    // Estimate mode never sets the flag, so there are no marks to send and no list to end.
    if (!g_form.listed) return;
    s_PutMarkedRecordsToServer_(kExportMarks);
    s_DSRX_Term_(&g_form.certificates);
    // Keeps further events away from the ended list, and makes a repeated closing event return at
    // once.
    g_form.listed = false;
}

void ValueChanged(intptr_t control) {
    static rt::Proxy<kavune::f_cmbRemoveItem_> f_cmbRemoveItem_;
    if (control == kBudgetCombo) {
        // The old combo goes before a new one is added to the same control, whether or not there
        // is a list to refresh.
        f_cmbRemoveItem_(0, kKpkvCode);
        AddKpkvCombo();
    }
    const bool filter = control == kMonthTypeCombo || control == kBudgetCombo || control == kCertificateTypeCombo ||
                        control == kPlanTypeCombo || control == kStateCombo;
    // The KPKV controls are not among the filters, so choosing a code there leaves list and marks
    // alone.
    if (!g_form.listed || !filter) return;
    // Marks set under the old filter could belong to certificates the list no longer shows, where
    // the user could not see or remove them.
    DropExportMarks();
    s_DSRX_Refresh_(&g_form.certificates, 0);
}

}  // namespace

void DropExportMarks() {
    static rt::Proxy<decl::quentar::s_ClearMarks_> s_ClearMarks_;
    static rt::Proxy<decl::quentar::s_DeleteMarkedRecordsFromServer_> s_DeleteMarkedRecordsFromServer_;
    s_ClearMarks_(kExportMarks);
    s_DeleteMarkedRecordsFromServer_(kExportMarks);
}

int KshImpPrmFormProc(int event, intptr_t parameter) {
    if (g_form.listed && s_DSRX_Proc_(&g_form.certificates, event, parameter) != 0) return 1;
    switch (event) {
        case kEventOpened:
            return Opened();
        case kEventClosing:
            Closing();
            return 0;
        case kEventFieldChanged:
            ValueChanged(parameter);
            return 0;
        case kEventOk:
            rt::XEndForm(kEventOk);
            return 1;
        // Esc and cancel end with the same code, so the caller of RunImportParameterForm only has
        // to tell confirmed from cancelled.
        case kEventEsc:
        case kEventCancel:
            rt::XEndForm(kEventCancel);
            return 1;
        default:
            return 0;
    }
}

int RunImportParameterForm(bool changes) {
    // Set before the form runs, because the opening event already reads it to choose the controls
    // and decide on the list.
    g_form.changes = changes;
    const CFormCallback callback(KshImpPrmFormProc);
    return rt::XRunForm(&g_frame, &callback, &rt::g_meroModule);
}

}  // namespace velta::estimates
