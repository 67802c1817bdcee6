/*
 * Runs the certificate form as a modal dialog whose events arrive at KshChngFrmProc, where the
 * numbering service sees them first. Opening binds the controls, prepares a new certificate, reads
 * the user's rights and starts the numbering; closing ends it. Edits go into the KshChanges
 * buffer, and module-level variables carry the parameters, rights and outcome from event to event,
 * so one form can run at a time. The caller must have the estimate in the Tervane buffer and, for
 * an existing certificate, that certificate in KshChanges.
 */
#include "certificate_header_form.h"

#include "certificate_header.h"
#include "estimate_tables.h"
#include "estimates_window.h"
#include "header_audit.h"
#include "module_fields.h"
#include "obligation_tables.h"
#include "posted_rows.h"
#include "velta/abi/procs/holven.h"
#include "velta/abi/procs/numbering.h"
#include "velta/abi/procs/quentar.h"
#include "velta/controls.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/procs/maltorn.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/proxies.h"
#include "velta/window_helpers.h"

namespace velta::estimates {

namespace {

using obligations::FieldOf;

enum Control : uint32_t {
    kType = 0x6000001,
    kNumber = 0x6000002,
    kRegisterNumber = 0x6000003,
    kDate = 0x6000004,
    kReason = 0x6000005,
    kComment = 0x6000006,
    kKindOfFunds = 0x6000007,
    kState = 0x6000008,
};

constexpr int16_t kCertificateDocument = 336;
// The register kind and part count repeat the constants in certificate_header.cpp; the form and
// the checks there must name the same register.
constexpr int kRegisterKind = 3;
constexpr int kRegisterParts = 2;
constexpr int kRightsObject = 6;
constexpr int kEstimateProcess = 30;
constexpr uint32_t kStateRight = 4;
constexpr int kPickReason = 317;
constexpr int kRefresh = 5502;
constexpr int kReasons = 202;
constexpr int kReasonChars = 255;

rt::ConstructorProxy<decl::maltorn::s_InitNmrBos_, rt::CountAt::Before> s_InitNmrBos_;
rt::DestructorProxy<decl::maltorn::s_TermNmrBos_, decl::maltorn::s_InitNmrBos_, rt::CountAt::Before> s_TermNmrBos_;
rt::Proxy<decl::maltorn::s_ProcDocNmr_> s_ProcDocNmr_;

class KshChngFrm final : public MeroBFrame {
public:
    KshChngFrm() : MeroBFrame("KSH\\wKshChng", &rt::g_meroModule) {}
    int OnEvent(int event, intptr_t argument) override { return KshChngFrmProc(event, argument); }
};
KshChngFrm g_form;

CertificateFormParams g_params;
// Read by Close to tell the numbering service whether the certificate was confirmed.
bool g_saved = false;
bool g_autoNumber = false;  // the number came from the register: the user cannot change it
// The numbering service's handle and second word outlive the form: an opening numbers a new
// certificate with the handle the previous opening's numbering left.
uint16_t g_numberingHandle = 0;
uint16_t g_numberingWord = 0;
uint32_t g_rights = 0;
// Given the buffer's addresses once, since the same buffer serves each certificate the form opens.
HeaderAudit g_audit(g_kshChanges.portion, &g_kshChanges.dt, &g_kshChanges.rcd);

MeroFD* Field(const char* name) { return FieldOf(g_kshChangesTable, name); }

void Bind() {
    if (rt::g_meroWindow == nullptr) return;
    const struct {
        uint32_t control;
        const char* field;
    } bindings[] = {{kType, "KshChng_SprType"},      {kNumber, "KshChng_Portion"}, {kRegisterNumber, "KshChng_NumRst"},
                    {kDate, "KshChng_Dt"},           {kReason, "KshChng_Reason"},  {kComment, "KshChng_Cmt"},
                    {kKindOfFunds, "KshChng_MType"}, {kState, "KshChng_Stt"}};
    for (const auto& binding : bindings) rt::g_meroWindow->BindControl(&g_form, binding.control, Field(binding.field));
}

void SetControlStates() {
    const bool open = g_kshChanges.stt == 0;
    // The posting is looked up only for a certificate that is no longer open; it locks the state
    // even for a user with the state right.
    const bool posted = !open && FindPostedChangeOrg(g_kshChanges.rcd, GetKshOrgTopLevel()) != 0;
    for (uint32_t control : {kType, kRegisterNumber, kDate}) XEnableCtlFlag(&g_form, control, open);
    XEnableCtlFlag(&g_form, kNumber, open && !g_autoNumber);
    XEnableCtlFlag(&g_form, kKindOfFunds, g_params.isNew != 0);
    XEnableCtlFlag(&g_form, kState, (g_rights & kStateRight) != 0 && !posted);
}

// A new certificate of the estimate: credits when the estimate keeps only credit KEKV kinds.
void NewCertificate() {
    maltorn::s_InsertRecordPrm_(&g_kshChangesTable, __FILE_NAME__, __LINE__);
    g_kshChanges.kshRcd = g_tervane.rcd;
    g_kshChanges.krk = g_values.myNetCd;
    const bool allocations = g_tervane.sKekv != 0 || g_tervane.kekv != 0;
    const bool credits = g_tervane.kKekv != 0 || g_tervane.nKekv != 0;
    // With kKekv alone set the type is 1; with sKekv set as well, or with none of the four set, it
    // is 0.
    g_kshChanges.mType = !allocations && credits ? 1 : 0;
    // Comes last, because the numbering takes the estimate and network code just put into the
    // buffer.
    g_autoNumber = NumberNewCertificate(g_numberingHandle);
}

void Open() {
    static rt::Proxy<decl::holven::f_GetAccessObjectAdv_> f_GetAccessObjectAdv_;
    g_saved = false;
    g_autoNumber = false;
    Bind();
    if (g_params.isNew != 0) NewCertificate();
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    // The rights and g_autoNumber must be known before SetControlStates, which reads both.
    f_GetAccessObjectAdv_(kRightsObject, kEstimateProcess, nullptr, info != nullptr ? info->user : 0, 0, &g_rights);
    SetControlStates();
    s_InitNmrBos_(&g_numberingHandle, &g_kshChangesTable, kRegisterKind, kRegisterParts, Field("KshChng_RcdNmr"),
                  Field("KshChng_Portion"), Field("KshChng_Dt"), &g_kshChanges.dt, 0, kDate, kNumber, &g_form,
                  g_params.isNew, &g_numberingWord);
    g_kshChanges.cdDoc = kCertificateDocument;
    // Runs once the date, number and document code are in place, as the audit was given the same
    // buffer.
    g_audit.Opened();
}

void Close() {
    // The numbering service was given this date's address in Open, so an empty date is replaced
    // before the service is ended.
    if (g_kshChanges.dt == 0) g_kshChanges.dt = maltorn::s_GetSrvDateTime_(0);
    s_TermNmrBos_(g_saved ? 0 : 1);
}

// The reason taken from the dictionary of reasons, when the user is on the reason.
void PickReason() {
    static rt::Proxy<decl::quentar::s_SprF_Select_> s_SprF_Select_;
    if (rt::XActiveCtl(&g_form) != kReason) return;
    s_SprF_Select_(kReasons, 0, 0, 0, 0, Field("KshChng_Reason"), kReasonChars);
    g_form.RedrawCtl(nullptr, kReason);
    rt::XRefreshForm(&g_form);
}

int Confirm() {
    // A failed check returns before XEndForm, so the form is not ended and the user can correct
    // the entry.
    if (!ConfirmCertificateHeader(g_numberingHandle, g_params.month, g_params.isNew)) return 1;
    // Set before XEndForm, so that Close finds it.
    g_saved = true;
    g_audit.Confirmed();
    rt::XEndForm(kEventOk);
    return 0;
}

}  // namespace

int RunCertificateHeaderForm(const CertificateFormParams& params) {
    g_params = params;
    // Must outlive the modal run, which is given its address.
    const CFormCallback callback(static_cast<MeroBFrame*>(&g_form));
    return rt::XRunForm(&g_form, &callback, &rt::g_meroModule);
}

int KshChngFrmProc(int event, intptr_t argument) {
    // A non-zero answer means the numbering service took the event, and nothing below sees it.
    if (s_ProcDocNmr_(event, argument) != 0) return 1;
    switch (event) {
        case kEventOpened:
            Open();
            return 0;
        case kEventClosing:
            Close();
            return 0;
        case kEventFieldChanged:
            // The changed field may be the state itself, which decides what else can be edited.
            SetControlStates();
            g_audit.Changed();
            return 0;
        case kEventOk:
            return Confirm();
        case kEventCancel:
        case kEventEsc:
            g_saved = false;
            rt::XEndForm(kEventCancel);
            return 0;
        case kPickReason:
            PickReason();
            return 1;
        case kRefresh:
            rt::XRefreshForm(&g_form);
            return 1;
        default:
            // Events without a case of their own go to the audit, which also learns whether the
            // certificate is new.
            g_audit.OnEvent(event, g_params.isNew != 0, &g_form);
            return 0;
    }
}

}  // namespace velta::estimates
