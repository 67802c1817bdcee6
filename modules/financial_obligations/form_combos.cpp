#include "form_combos.h"

#include "card_fields.h"
#include "commitment_card.h"
#include "editor_state.h"
#include "form.h"
#include "module_settings.h"
#include "named_fields.h"
#include "obligation_functions/exports.h"
#include "obligation_tables.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/kelvos.h"
#include "velta/abi/procs/tuvelo.h"
#include "velta/controls.h"
#include "velta/proxies.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;
namespace kavune = decl::kavune;
namespace dz = decl::dezorav;
namespace kv = decl::kelvos;
namespace tuvelo = decl::tuvelo;

constexpr uint32_t kCounterpartyCodeControl = 0x6000005;
constexpr uint32_t kEstimateControl = 0x6000100;
constexpr uint32_t kSourceCodeControl = 0x600015e;
constexpr uint32_t kSourceNameControl = 0x600015f;

rt::Proxy<kavune::f_cmbAddUsrCombo_> f_cmbAddUsrCombo_;
rt::Proxy<kavune::f_cmbRemoveItem_> f_cmbRemoveItem_;
rt::Proxy<dz::b_PtnFinProc_> b_PtnFinProc_;
rt::Proxy<dz::b_PtnShrFinProc_> b_PtnShrFinProc_;
rt::Proxy<decl::keltrin::f_cmbAddItemRDFin_> f_cmbAddItemRDFin_;
rt::Proxy<kv::s_GetKelvos_> s_GetKelvos_;
rt::Proxy<kv::s_ProcCmb_Kelvos_> s_ProcCmb_Kelvos_;
rt::Proxy<tuvelo::f_TuveloS_Get_Cd_Nm_> f_TuveloS_Get_Cd_Nm_;
rt::Proxy<tuvelo::f_ProcCmb_SprSF_> f_ProcCmb_SprSF_;

// RfoPrevCounterparty: the counterparty whose documents the base-document combo lists.
int32_t g_prevCounterparty;
// Where the base-document combo writes the registration code of the document's counterparty.
char g_baseRegistrationCode[TextBytes(decl::keltrin::kRegistrationCodeChars)];
// RfoEstimateLink: what the estimate combo and KELVOS read.
kv::KelvosLink g_estimateLink;

// KAVUNE keeps a copy of each block: the addresses in it are what must outlive the call.
template <class Proc, class Block>
void Attach(uint32_t codeControl, uint32_t nameControl, Proc proc, const Block& block) {
    f_cmbAddUsrCombo_(codeControl, nameControl, kavune::AsComboProc(proc), &block, static_cast<int>(sizeof block));
}

void AttachAccountCombo() {
    ob::RubFinRecord& f = ob::g_rubFin;
    const dz::AccountComboBlock account{
        1, &f.ptnRcd, 0, &f.shtRcd, g_header.account, g_header.bankName, g_header.bankCode, 0};
    Attach(0, kAccountControl, b_PtnShrFinProc_.Entry(), account);
}

void AttachCounterpartyCombo() {
    g_prevCounterparty = g_header.counterparty;
    const dz::PartnerComboBlock counterparty{&g_header.counterparty, g_header.counterpartyCode, 1};
    Attach(kCounterpartyControl, kCounterpartyCodeControl, b_PtnFinProc_.Entry(), counterparty);
}

// The obligation's own link; without one, the legal commitment's is shown and taken over as a change.
void AttachEstimateCombo() {
    g_estimateLink = {};
    g_estimateLink.estimate = &g_named.smtRcd;
    g_estimateLink.docKind = ob::kObligationDocCode;
    g_estimateLink.record = &ob::g_rubFin.rcd;
    g_named.smtRcd = 0;
    if (rt::XIsChecked(ObligationForm(), kEstimateControl) != 0) {
        rt::ScopeRecBuf keep(&ob::g_rubFinTable);
        if (s_GetKelvos_(&g_estimateLink) == 0) {
            kv::KelvosLink commitment = g_estimateLink;
            commitment.docKind = ob::kCommitmentDocCode;
            commitment.record = &ob::g_rubFin.recRcd;
            if (s_GetKelvos_(&commitment) != 0) {
                g_editor.anlReload = 1;
                g_editor.modified = 1;
                g_estimateLink.fromCommitment = 1;
            }
        }
    }
    Attach(0, kEstimateControl, s_ProcCmb_Kelvos_.Entry(), g_estimateLink);
    g_estimateLink.fromCommitment = 0;
}

// A source not found, or none, shows no code or name of the form's previous obligation.
void AttachSourceCombo() {
    MeroFD* code = CardField("sRubFin_IFNCd");
    MeroFD* name = CardField("sRubFin_IFNNM");
    rt::XClearFld(code);
    rt::XClearFld(name);
    f_TuveloS_Get_Cd_Nm_(ob::g_rubFin.ifnRcd, code, name);
    tuvelo::SourceComboBlock source{};
    source.source = &ob::g_rubFin.ifnRcd;
    Attach(kSourceCodeControl, kSourceNameControl, f_ProcCmb_SprSF_.Entry(), source);
}

}  // namespace

void AttachRfoCombos() {
    AttachAccountCombo();
    RefreshRfoBaseDocCombo();
    AttachCounterpartyCombo();
    AttachEstimateCombo();
    AttachSourceCombo();
}

void RefreshRfoBaseDocCombo() {
    ob::RubFinRecord& f = ob::g_rubFin;
    if (f.dcTpNum == 0) {
        f_cmbRemoveItem_(0, kBaseDocumentControl);
        XShowCtl(nullptr, kBaseDocumentControl, false);
        return;
    }
    // Documents dated from a week before the obligation's date on, unless the settings lift the limit.
    const uint16_t dateLimit = g_cargo.noSevenDayLimit != 0 ? 0 : f.dt;
    f_cmbAddItemRDFin_(kBaseDocumentControl, 0, &f.dcTpNum, &f.dcRcd, 0, &g_prevCounterparty, g_baseRegistrationCode,
                       &f.regDat, &g_cargo.obligationNumbering, dateLimit, NamedField("tSmDoc"));
    XShowCtl(nullptr, kBaseDocumentControl, true);
}

void KeepRfoPrevCounterparty() { g_prevCounterparty = g_header.counterparty; }

}  // namespace velta::brasko
