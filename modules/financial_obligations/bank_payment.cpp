/*
 * Creates a payment document for the obligation in the record buffer and opens it in the payment
 * editor. CreateRfoPayment loads the settings, recomputes the KEKV totals, lets the user choose a
 * journal, builds the request and writes the payment with its link rows in one transaction. The
 * journal dialog and its caller share g_payJournal: ChooseJournal puts the proposal there, the
 * combo changes it, and the request takes it from there. The amount asked for depends on the
 * listed payments, so the bank list should be current before the call.
 */
#include "bank_payment.h"

#include <cstring>

#include "bank_journal.h"
#include "bank_list.h"
#include "editor_state.h"
#include "journal_preset.h"
#include "kekv_breakdown.h"
#include "module_settings.h"
#include "named_fields.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "payment_links.h"
#include "payment_purpose.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/abi/procs/jorval.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/lantem.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/norgai.h"
#include "velta/abi/procs/porvek6.h"
#include "velta/abi/procs/weskas.h"
#include "velta/controls.h"
#include "velta/form_frame.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/proxies.h"
#include "velta/tables.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;
namespace p6 = decl::porvek6;
using decl::maltorn::kAnswerYes;

constexpr uint8_t kBankProcess = 6;
constexpr int16_t kPaymentDocCode = 1;
constexpr uint32_t kJournalCombo = 0x6000001;
constexpr uint32_t kOkControl = kEventOk;

rt::Proxy<p6::s_JR_GetAccess_> s_JR_GetAccess_;
rt::Proxy<p6::s_JR_ProcCmb_> s_JR_ProcCmb_;
rt::Proxy<decl::kavune::f_cmbAddUsrCombo_> f_cmbAddUsrCombo_;
rt::Proxy<decl::kavune::s_Cmb_ReadItem_> s_Cmb_ReadItem_;
rt::Proxy<decl::lantem::f_ReadOu_> f_ReadOu_;
rt::Proxy<decl::jorval::f_Acc_GetInfo_> f_Acc_GetInfo_;
rt::Proxy<decl::weskas::f_BankDocCreate_> f_BankDocCreate_;
rt::Proxy<decl::norgai::f_LoadBankDoc_> f_LoadBankDoc_;
rt::Proxy<decl::norgai::f_SetBnkDocNeedSave_> f_SetBnkDocNeedSave_;

rt::FormFrame<> g_journalDialog("FIN\\wDocSelJrn");

int16_t g_payJournal;  // RfoPayJournal
const int16_t g_paymentDocCode = kPaymentDocCode;
// The combo receives the address of g_payJournal, which therefore must outlive the dialog.
p6::JournalComboBlock g_comboBlock = {kBankProcess, &g_paymentDocCode, &g_payJournal, 1};

// The request carries a pointer to this field, not the number, so the amount has to stay valid
// after BuildRequest returns.
int64_t g_paymentAmount;  // tSmOpl
MeroFD g_amountField = ob::StoredField("tSmOpl", nullptr, &g_paymentAmount, ob::kSum);

// The organisation's parameters a new payment carries.
struct PaymentOrganisation {
    int32_t accountId;            // Uno60_BSCd
    char account[TextBytes(30)];  // Uno60_BSch
    int16_t analyticCards;        // Uno60_AnlCrd
};
PaymentOrganisation g_organisation;

char* JournalName() { return static_cast<char*>(JournalNameField()->storage); }

// The journal chosen last, in the module's settings and in their field.
void RememberJournal(int16_t journal) {
    // The settings hold the journal twice, in g_cargo and in the storage of a settings field; both
    // are set so that they agree.
    g_cargo.lastJournal = journal;
    for (MeroFD* const* field = g_settings.Fields(); *field != nullptr; ++field)
        if (std::strcmp((*field)->name, "sRub_DcJrnRcdLV") == 0) *static_cast<int32_t*>((*field)->storage) = journal;
}

// The journal's name stands for a valid choice: OK stays disabled while the name is empty.
void EnableOk() {
    rt::XEnableCtlPrm(&g_journalDialog, kOkControl, JournalName()[0] != '\0' ? 1 : 0, __FILE_NAME__, __LINE__);
}

void ReadOrganisation() {
    static MeroFD fields[] = {
        ob::StoredField("Uno60_BSCd", nullptr, &g_organisation.accountId, ob::kInt32),
        ob::TextField("Uno60_BSch", nullptr, g_organisation.account),
        ob::StoredField("Uno60_AnlCrd", nullptr, &g_organisation.analyticCards, ob::kInt16),
    };
    static constexpr FieldList list = FieldsOf(fields[0], fields[1], fields[2]);
    constexpr int32_t kOrganisationMode = 6;
    // Cleared before the read, so that values of an organisation read earlier cannot remain in the
    // request.
    g_organisation = {};
    int16_t organisation = ob::g_rubRec.rcdOu;
    f_ReadOu_(&organisation, nullptr, 0, list, 0, 0, kOrganisationMode, 0, 0, 0);
}

// What the obligation still needs paid: its total by KEKV or by cards, less the listed payments;
// never below 0, as overpaid obligations ask for no more.
int64_t UnpaidAmount() {
    // Uses the same choice between KEKV and cards as the bank page. A total of 500.00 with 320.00
    // listed gives 180.00; with 600.00 listed it gives 0.
    const uint8_t control = g_cargo.distributionControl;
    const bool byKekv = control == 1 || control == 3 || g_editor.analyticsCardMode == 0;
    const int64_t rest = (byKekv ? g_named.kekvTotal : g_named.analyticsTotal) - ListedPaymentsTotal();
    return rest > 0 ? rest : 0;
}

decl::weskas::RfoPaymentRequest BuildRequest(int16_t journal) {
    ReadOrganisation();
    // Fields not assigned below stay zero. The account and the amount are pointers to statics of
    // this module, so the request must be used before the next one is built.
    decl::weskas::RfoPaymentRequest request{};
    request.linkKind = kGroupLink;
    request.obligation = ob::g_rubFin.rcd;
    request.docCode = kPaymentDocCode;
    request.journal = journal;
    request.date = ob::g_rubFin.dt;
    // Without a default counterparty the request says so by a flag of its own instead of passing a
    // preset of 0.
    if (g_editor.defaultCounterparty == 0)
        request.noCounterparty = 1;
    else
        request.counterpartyPreset = g_editor.defaultCounterparty;
    request.bankAccountId = g_organisation.accountId;
    request.account = g_organisation.account;
    request.counterparty = ob::g_rubFin.ptnRcd;
    request.counterpartyAccount = ob::g_rubFin.shtRcd;
    g_paymentAmount = UnpaidAmount();
    request.amount = &g_amountField;
    if (g_cargo.copyPurpose != 0) request.purpose = RfoPurposeText();
    request.flag124 = 1;
    const decl::jorval::FinanceSettings* settings = f_Acc_GetInfo_();
    // The finance settings may be absent, and 0 is sent then.
    request.financeSetting = settings != nullptr ? settings->paymentSetting : 0;
    request.flag129 = 1;
    request.analyticCards = g_organisation.analyticCards;
    return request;
}

// The user's choice of journal: the last one chosen when it still is of the kind, else one of the
// kind, else the settings' journal; a preset of the user's overrides them. False when the dialog was
// left without OK; the settings keep the journal chosen unless a preset chose it.
bool ChooseJournal() {
    // A preset other than 0 replaces the proposal, but the proposal is still worked out, as the
    // comparison before saving needs it.
    const int16_t presetJournal = PresetPaymentJournal();
    int16_t proposed =
        FindBnkJournal(kBankProcess, kPaymentDocCode, ob::g_rubRec.rcdOu, static_cast<int16_t>(g_cargo.lastJournal));
    if (proposed == 0) proposed = static_cast<int16_t>(g_cargo.journal);
    g_payJournal = presetJournal != 0 ? presetJournal : proposed;
    const CFormCallback callback(SelBnkJournalDlgProc);
    if (rt::XRunForm(&g_journalDialog, &callback, &rt::g_meroModule) != kEventOk) return false;
    // The choice is remembered in memory after every OK, yet the settings are saved only when it
    // differs from the proposal. With 12 proposed, choosing 15 saves and accepting 12 does not.
    RememberJournal(g_payJournal);
    if (presetJournal == 0 && g_payJournal != proposed) g_settings.Save(g_cargo);
    return true;
}

// The payment, its KEKV and group rows and its source of financing, in one transaction; 0 when a
// step failed (then nothing was written).
int32_t WritePayment(const decl::weskas::RfoPaymentRequest& request) {
    rt::TableTransaction transaction(&ob::g_bnkDocRTable);
    // Every return before Commit gives up the whole payment, so a step added here must also return
    // 0 on failure.
    if (!transaction.IsOpen()) return 0;
    const int32_t payment = f_BankDocCreate_(&request);
    if (payment == 0) return 0;
    const int32_t obligation = ob::g_rubFin.rcd;
    if (!InsBnkDocSPay(payment, obligation) || !InsRfoGrpSPay(payment, obligation) ||
        !InsRfoGrpAnl(payment, obligation))
        return 0;
    // An obligation without a source of financing leaves the payment's own value untouched.
    if (ob::g_rubFin.ifnRcd != 0) {
        static MeroFD* const source = ob::FieldOf(ob::g_bnkDocRTable, "BnkDoc_KPKVK");
        static MeroFD* const record = ob::FieldOf(ob::g_bnkDocRTable, "BnkDoc_Rcd");
        // The statement takes both parameters from the payment buffer, so source and record number
        // are placed there first.
        ob::g_bnkDoc.kpkvk = ob::g_rubFin.ifnRcd;
        ob::g_bnkDoc.rcd = payment;
        if (!ob::NamedQuery(sql::kFinancingSource, {source, record}, {}).Run()) return 0;
    }
    return transaction.Commit() != 0 ? payment : 0;
}

}  // namespace

int32_t CreateRfoPayment() {
    // Settings and totals come before the dialog and the request: the first supply the journal and
    // the way of distribution, the second the unpaid amount.
    g_settings.Load(g_cargo);
    CalcTRubFKEKTotals();
    int32_t payment = 0;
    if (ChooseJournal()) {
        payment = WritePayment(BuildRequest(g_payJournal));
        if (payment != 0) {
            // The two calls, with 0 before and 1 after, bracket the editing of a payment that
            // belongs to a group.
            f_UpdateRfoGrpEdit_(payment, ob::g_rubFin.rcd, 0);
            f_SetBnkDocNeedSave_(1);
            decl::norgai::BnkDocOpenRequest open{};
            open.docCode = kPaymentDocCode;
            open.journal = g_payJournal;
            // The payment is already committed here, so its number is returned whatever happens in
            // the editor.
            f_LoadBankDoc_(payment, 0, &open);
            f_UpdateRfoGrpEdit_(payment, ob::g_rubFin.rcd, 1);
        }
    }
    // Runs after a cancelled dialog or a failed write as well, so the breakdown is reloaded in
    // every case.
    LoadTRubFKEK();
    return payment;
}

int SelBnkJournalDlgProc(int event, intptr_t) {
    switch (event) {
        case kEventOpened:
            f_cmbAddUsrCombo_(0, kJournalCombo, decl::kavune::AsComboProc(s_JR_ProcCmb_.Entry()), &g_comboBlock,
                              static_cast<int>(sizeof g_comboBlock));
            s_Cmb_ReadItem_(0);
            // An empty name after the first read means that the proposed journal gave no item; the
            // settings' journal is tried once, and if it fails too, OK stays disabled.
            if (JournalName()[0] == '\0') {
                g_payJournal = static_cast<int16_t>(g_cargo.journal);
                s_Cmb_ReadItem_(0);
            }
            EnableOk();
            return 0;
        case kEventFieldChanged:
            EnableOk();
            return 0;
        case kEventOk:
            // Without access to the journal the event is consumed before XEndForm, so the dialog
            // stays open for another choice.
            if (s_JR_GetAccess_(1, g_payJournal, 1, p6::kJournalChoose) == 0) return 1;
            rt::XEndForm(kEventOk);
            return 0;
        case kEventCancel:
            rt::XEndForm(kEventCancel);
            return 0;
        default:
            return 0;
    }
}

}  // namespace velta::brasko
