#include "form_lifecycle.h"

#include <cstring>

#include "analytics_data_set.h"
#include "analytics_page.h"
#include "analytics_tables.h"
#include "attachments_page.h"
#include "audit.h"
#include "bank_list.h"
#include "card_engine.h"
#include "card_fields.h"
#include "editor_state.h"
#include "form.h"
#include "form_combos.h"
#include "kekv_prefill.h"
#include "messages.h"
#include "named_fields.h"
#include "obligation_tables.h"
#include "payment_purpose.h"
#include "publication_ban.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/quentar.h"
#include "velta/controls.h"
#include "velta/proxies.h"
#include "velta/text.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;
namespace quentar = decl::quentar;

// While the form is open the legal commitment is the one record of this set on the server.
constexpr uint32_t kCommitmentMarks = 3805;

rt::Proxy<quentar::s_MarkRecordAbs_> s_MarkRecordAbs_;
rt::Proxy<quentar::s_PutMarkedRecordsToServer_> s_PutMarkedRecordsToServer_;
rt::Proxy<quentar::s_DeleteMarkedRecordsFromServer_> s_DeleteMarkedRecordsFromServer_;
rt::Proxy<quentar::s_ClearMarks_> s_ClearMarks_;
rt::Proxy<decl::kavune::s_Cmb_ReadItem_> s_Cmb_ReadItem_;

constexpr Bilingual kRegisterAudit = {"Реест обязательств", "Реєстр зобов'язань"};

// The organisation and the day of the register the obligation is entered in; the window system
// translates the caption for the Ukrainian interface.
void SetCaption() {
    char caption[TextBytes(rt::kCaptionChars)];
    rt::XSPrintf(caption, sizeof caption, "Финансовое обязательство по счету: %s Дата: %v", g_header.ouName,
                 static_cast<int>(g_named.registerDate));
    rt::XSetCaption(ObligationForm(), caption);
}

void UnmarkCommitment() {
    s_DeleteMarkedRecordsFromServer_(kCommitmentMarks);
    s_ClearMarks_(kCommitmentMarks);
}

// Each opening is audited, a new obligation or a copy apart from an existing one.
void AuditOpening() {
    const bool created = g_editor.request.mode == kRfoNew || g_editor.copyPending != 0;
    ob::WriteAudit(created ? ob::kAuditOpenedNew : ob::kAuditOpened, ob::g_rubFin.rcd, InLanguage(kRegisterAudit));
}

void MarkCommitment() {
    UnmarkCommitment();
    const int32_t commitment = ob::g_rubFin.recRcd;
    s_MarkRecordAbs_(kCommitmentMarks, commitment, commitment, 1);
    s_PutMarkedRecordsToServer_(kCommitmentMarks);
}

MeroFD* FormSumField(const char* name) {
    if (MeroFD* field = NamedField(name)) return field;
    for (MeroFD* field : BankPageFields())
        if (std::strcmp(field->name, name) == 0) return field;
    return AnalyticsField(name);
}

// The form shows its sums with the national currency's decimals.
void ShowSumsInCurrency() {
    static rt::Proxy<decl::dezorav::f_GetValSm_> f_GetValSm_;
    for (const char* name :
         {"sRub_KEKVSmI", "sRub_KEKVPaidI", "sRub_KEKVRestI", "sRfoAnl_SmI", "sRfoAnl_PaidI", "sRfoAnl_RestI",
          "sRub_KEKVSm", "sRub_KEKVRest", "sRub_KEKVPaid", "sRub_KOwP", "sBnkDoc_Sm", "sRub_DcSm0"})
        f_GetValSm_(nullptr, FormSumField(name), nullptr);
}

}  // namespace

void OpenRfoForm(intptr_t argument) {
    g_editor.headerUnlocked = 0;  // each opening starts with the header of a closed obligation locked
    FocusControl(ObligationForm(), kNumberControl);
    // Analytic cards only where the organisation keeps them.
    rt::XSetCtlStateBm(ObligationForm(), kPages, kAnalyticsPage, g_editor.analyticsCardMode != 0 ? 1 : 0);
    OpenRfoAnlDataSet();
    EnableRfoPublicationBan();
    PrefillRfoKekvLines();
    AttachRfoCombos();
    ReadRfoPurpose();
    s_Cmb_ReadItem_(0);
    SetCaption();
    MarkCommitment();
    OpenRfoAttachments(argument);
    ShowSumsInCurrency();
    PrepareBnkDocList();
    AuditOpening();
}

void CloseRfoForm() {
    obligations::ReleaseCardEngine();
    CloseRfoAnlDataSet();
    g_editor.editPosted = 0;
    UnmarkCommitment();
    ReleaseRfoAttachments();
    ReleaseRfoPurpose();
}

}  // namespace velta::brasko
