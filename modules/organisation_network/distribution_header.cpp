/*
 * Runs the form for the header of one distribution, new or stored, on the global record g_distr.
 * RunDistrHeaderForm resets g_run and starts the form, whose events go to the document numbering
 * first and then to the handler. Opening prepares the lists, the numbering and the locked
 * controls; OK checks for a duplicate number; closing ends the numbering and keeps or returns the
 * number according to g_run.saved. The form does not insert the record itself: for a new header it
 * leaves a flag that an audit entry is still due.
 */
#include "distribution_header.h"

#include "audit.h"
#include "distribution_store.h"
#include "lookups.h"
#include "named_query.h"
#include "network_tables.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/abi/procs/holven.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/numbering.h"
#include "velta/boxes.h"
#include "velta/controls.h"
#include "velta/form_frame.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/proxies.h"
#include "velta/site.h"
#include "velta/source_file.h"
#include "velta/text.h"
#include "window_values.h"

namespace velta::network {

namespace {

namespace maltorn = decl::maltorn;
namespace brisel = decl::brisel;

enum Control : uint32_t {
    kNumberControl = 0x6000001,
    kDateControl = 0x6000002,
    kFundControl = 0x6000004,
    kBudgetControl = 0x6000005,
    kTypeControl = 0x6000006,
    kFundsKindControl = 0x6000008,
    kStateControl = 0x6000009,
};
// A field change moves the state to kChanged, and an accepted OK moves it on to kAudited. The
// close request then no longer takes the edits for unsaved ones.
enum FormState : int { kUnchanged = 0, kChanged = 2, kAudited = 3 };
enum ValueList : uint32_t {
    kStateList = 1967362,
    kFundList = 1967366,
    kBudgetList = 1967367,
    kFundsKindList = 1967371,
    kTypeList = 1967372,
};

// This kind and the part count below go alike into opening the numbering, drawing a number and
// testing for duplicates. They must stay the same in all three calls.
constexpr int kRegisterKind = 3;
constexpr int kRegisterParts = 1;
constexpr int kPaymentOfInvoices = 2;
constexpr int kLocalBudget = 2;
constexpr int kStateBudget = 1;
constexpr uint32_t kStateRight = 4;
constexpr int kRightsObject = 6;
constexpr int kRightsProcess = 30;
constexpr uint8_t kLanguageRussian = 1;
constexpr int kValueListKind = 3;

rt::FormFrame<> g_form("KSH\\wKshDistr");

// The form's run: its state, whether OK used the number, the numbering kept open meanwhile, and
// whether a new header's confirmation is yet to be audited.
struct HeaderRun {
    bool isNew;
    int state;
    bool saved;
    // Given by s_InitNmrBos_ when the form opens; drawing a number and the duplicate test need it.
    uint16_t handle;
    uint16_t secondCell;
    bool auditPending;
};
HeaderRun g_run;

char g_stateText[TextBytes(50)];
// Bound to the buffer above, so a new text there reaches the field without binding it again.
MeroFD g_stateTextField = obligations::TextField("sDistrStt", nullptr, g_stateText);

bool Russian() { return rt::XSystemInfo().language == kLanguageRussian; }

// New and approved headers are drawn apart from the states the exchange gives.
int StateStyle(int32_t state) {
    // States 0 and 1 get the accepted look; 2 or any other value gets the rejected one.
    return state == 0 || state == 1 ? decl::kavune::kListEntryAccepted : decl::kavune::kListEntryRejected;
}

}  // namespace

void AttachValueList(uint32_t control, const ValueListItem& item, MeroFD* field) {
    static rt::Proxy<decl::kavune::s_Cmb_AddItem_> s_Cmb_AddItem_;
    // The item goes by address, cast to the parameter's text type. BindValueLists passes items of
    // a static table, so their addresses stay valid after it returns.
    s_Cmb_AddItem_(0, control, kValueListKind, reinterpret_cast<const char*>(&item), field, 0);
}

namespace {

void BindValueLists() {
    static const struct {
        uint32_t control;
        ValueListItem item;
        const char* field;
    } bindings[] = {{kFundControl, {kFundList, kValueListParameter, nullptr}, "Distr_Fond"},
                    {kBudgetControl, {kBudgetList, kValueListParameter, nullptr}, "Distr_Bjt"},
                    {kTypeControl, {kTypeList, kValueListParameter, nullptr}, "Distr_Type"},
                    {kFundsKindControl, {kFundsKindList, kValueListParameter, nullptr}, "Distr_MType"},
                    {kStateControl, {kStateList, kValueListParameter, &StateStyle}, "Distr_Stt"}};
    for (const auto& binding : bindings) AttachValueList(binding.control, binding.item, DistrField(binding.field));
}

int32_t OrganisationFlag() {
    int32_t flag = 0;
    MeroFD field = DataField("KshNst_OrgFlg", &flag, kTypeInt32);
    obligations::NamedQuery query(sql::kNetworkSettings, {}, {&field});
    // A failed statement or a missing row gives 0, which PrepareNew treats as the state budget.
    return query.Run() && query.Next() ? flag : 0;
}

// Has to run before PrepareNew, which uses the handle obtained here.
void OpenNumbering() {
    static rt::Proxy<maltorn::s_InitNmrBos_> s_InitNmrBos_;
    static rt::Proxy<brisel::s_DocNmrSetPartValues_> s_DocNmrSetPartValues_;
    s_InitNmrBos_(&g_run.handle, &g_kshDistrTable, kRegisterKind, kRegisterParts, DistrField("Distr_RcdNmr"),
                  DistrField("Distr_Num"), DistrField("Distr_Dt"), &g_distr.dt, 0, kDateControl, kNumberControl,
                  &g_form, g_run.isNew ? 1 : 0, &g_run.secondCell);
    s_DocNmrSetPartValues_(g_run.handle, DistrField("Distr_KRK"), nullptr, 0);
}

void PrepareNew() {
    static rt::Proxy<brisel::s_IsDocNumerable_> s_IsDocNumerable_;
    static rt::Proxy<brisel::s_GetDocNumberPrm_> s_GetDocNumberPrm_;
    g_distr.bjt = static_cast<int8_t>(OrganisationFlag() != 0 ? kLocalBudget : kStateBudget);
    // Set before a number is drawn, because Distr_KRK is the field given to the numbering as its
    // part.
    g_distr.krk = g_window.myNetCode;
    // Without automatic numbering no number is drawn and rcdNmr keeps its value.
    if (s_IsDocNumerable_(g_run.handle) != 0)
        g_distr.rcdNmr =
            s_GetDocNumberPrm_(DistrField("Distr_Num"), g_run.handle, g_distr.dt, &g_kshDistrTable, kRegisterKind,
                               kRegisterParts, DistrField("Distr_Dt"), VELTA_SOURCE_FILE, __LINE__);
}

void Opened() {
    static rt::Proxy<decl::holven::f_GetAccessObjectAdv_> f_GetAccessObjectAdv_;
    static rt::Proxy<decl::kavune::s_Cmb_ReadItem_> s_Cmb_ReadItem_;
    static rt::Proxy<maltorn::s_SetNmrAccess_> s_SetNmrAccess_;
    BindValueLists();
    // The date comes before the numbering is opened, since a new number is drawn for g_distr.dt.
    if (g_run.isNew) g_distr.dt = static_cast<uint16_t>(velta::maltorn::s_GetSrvDateTime_(0));
    // The buffer outlives the form and could still hold the text of the header shown before.
    g_stateText[0] = '\0';
    OpenNumbering();
    if (g_run.isNew) {
        PrepareNew();
    } else {
        for (uint32_t control : {kFundControl, kBudgetControl, kFundsKindControl}) XEnableCtl(nullptr, control, 0);
    }
    // Starts at 0, so the state control stays locked if the call grants nothing. The test looks at
    // one bit: rights of 6 contain 4 and unlock the control, rights of 3 do not.
    uint32_t rights = 0;
    f_GetAccessObjectAdv_(kRightsObject, kRightsProcess, nullptr, rt::XSystemInfo().user, 0, &rights);
    XEnableCtl(nullptr, kStateControl, (rights & kStateRight) != 0 ? 1 : 0);
    // Applies to stored headers as well as new ones, and the locked control offers no other type.
    g_distr.type = kPaymentOfInvoices;
    XEnableCtl(nullptr, kTypeControl, 0);
    s_Cmb_ReadItem_(0);
    s_SetNmrAccess_();
    // Must follow the rights check: a paid distribution locks the state control even for a user
    // who may change it.
    if (DistrPaid() == 1) {
        rt::XStrCopy(g_stateText, Russian() ? "Оплачено" : "Сплачено", 50);
        XEnableCtl(nullptr, kStateControl, 0);
    }
}

bool IsDuplicate() {
    static rt::Proxy<maltorn::s_TestDupNumber_> s_TestDupNumber_;
    return TestDupNumberKSHDISTR() != 0 ||
           s_TestDupNumber_(g_run.handle, &g_kshDistrTable, kRegisterKind, kRegisterParts, g_distr.num,
                            DistrField("Distr_Dt"), g_distr.dt, g_run.isNew ? 1 : 0) != 0;
}

// A refused OK keeps the form open.
int Confirm() {
    // Returns before `saved` is set, so cancelling after a refused number still gives that number
    // back.
    if (IsDuplicate()) {
        if (rt::g_meroWindow != nullptr)
            rt::g_meroWindow->SetFocus(nullptr, kNumberControl, VELTA_SOURCE_FILE, __LINE__);
        ShowDuplicateDistrNumber();
        return 1;
    }
    g_run.saved = true;
    if (g_run.state == kChanged) {
        // A new header has no record number before the page inserts it, which then audits it.
        if (g_run.isNew) {
            g_run.auditPending = true;
        } else {
            WriteDistrAudit(obligations::kAuditSaved, kDistrAuditType);
        }
        g_run.state = kAudited;
    }
    rt::XEndForm(kEventOk);
    return 1;
}

// An unsaved form gives its number back.
void Closing() {
    static rt::Proxy<maltorn::s_TermNmrBos_> s_TermNmrBos_;
    // The numbering is ended with a date in the record even if the user emptied the field.
    if (g_distr.dt == 0) g_distr.dt = static_cast<uint16_t>(velta::maltorn::s_GetSrvDateTime_(0));
    s_TermNmrBos_(g_run.saved ? 0 : 1);
}

}  // namespace

int KshDistrHdrProc(int event, intptr_t argument) {
    static rt::Proxy<maltorn::s_ProcDocNmr_> s_ProcDocNmr_;
    // The numbering sees each event first; a nonzero answer means it is dealt with, and the switch
    // below is skipped.
    if (s_ProcDocNmr_(event, argument) != 0) return 1;
    switch (event) {
        case kEventOpened:
            Opened();
            break;
        case kEventFieldChanged:
            g_run.state = kChanged;
            break;
        case kEventOk:
            return Confirm();
        case kEventCancel:
        case kEventEsc:
            // Makes Closing return the number. The form ends with the event itself, which lets the
            // caller tell how it was left.
            g_run.saved = false;
            rt::XEndForm(event);
            break;
        case kEventCloseRequest:
            // Concerns stored headers with edits that no OK accepted; a new header abandoned here
            // gets no such entry.
            if (!g_run.isNew && g_run.state == kChanged) WriteDistrAudit(obligations::kAuditClosedUnsaved, 0);
            break;
        case kEventShown:
            WriteDistrAudit(g_run.isNew ? obligations::kAuditOpenedNew : obligations::kAuditOpened, kDistrAuditType);
            break;
        case kEventClosing:
            Closing();
            break;
        default:
            break;
    }
    return 0;
}

int RunDistrHeaderForm(bool isNew) {
    // Clears what the previous run left, including a pending audit. The handle stays 0 until the
    // numbering is opened.
    g_run = {isNew, kUnchanged, false, 0, 0, false};
    const CFormCallback callback(&KshDistrHdrProc);
    return rt::XRunForm(&g_form, &callback, &rt::g_meroModule);
}

// Reading does not reset the flag; it holds until the next run of the form.
bool NewHeaderAwaitsAudit() { return g_run.auditPending; }

// Points to the shared buffer, whose text changes when the form is opened again.
const char* DistrStateText() { return g_stateText; }

std::vector<FdHead*> DistrHeaderFields() { return {&g_stateTextField}; }

}  // namespace velta::network
