/*
 * Fills template fields from the flow in g_flow, which must be loaded first, and does nothing
 * where the country version does not match. The tax part collects NORGAI's answer in local
 * variables and writes the fields only after the request succeeds. The balance part takes the paid
 * document from the first row of g_flowAccountsBase and asks GISMOL for a balance per field.
 */
#include "country_fields.h"

#include <cstdint>

#include "flow_tables.h"
#include "template_fields.h"
#include "velta/abi/procs/gismol.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/kumbal.h"
#include "velta/abi/procs/norgai.h"
#include "velta/abi/procs/quentar.h"
#include "velta/abi/records.h"
#include "velta/proc.h"
#include "velta/procs/maltorn.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "work_bases.h"

namespace velta::dobrant {

namespace {

namespace norgai = decl::norgai;

constexpr uint8_t kTaxPaymentCountry = 1;
constexpr uint8_t kInvoiceBalanceCountry = 2;
constexpr uint32_t kPayerStatusNames = 533;
constexpr uint32_t kPaymentBasisNames = 394509;
constexpr uint32_t kPaymentTypeNames = 394511;
constexpr int16_t kCounterparty = 2;
constexpr uint8_t kReturnFlag = 2;
constexpr int kFlowPayment = 1;

const SystemInfo* Info() { return maltorn::s_GetDornInfo_(); }

// Turns an entry number into its name from a system list. When the list gives no name the field is
// not written.
void PutSystemName(const char* field, uint32_t list, int16_t entry) {
    char name[decl::quentar::kSysNameBytes] = {};
    static rt::Proxy<decl::quentar::s_SysReadNm_> s_SysReadNm_;
    if (s_SysReadNm_(list, entry, name, 0) != 0) PutTemplateText(field, name);
}

// Both conditions are needed: the partner must be a counterparty and the flow's template must be 1
// or 7.
bool PaysWithSettlementBalances(const FlowRecord& f) {
    return f.ptnTyp == kCounterparty && (f.cdTpl == 1 || f.cdTpl == 7);
}

}  // namespace

void FillTaxPaymentFields() {
    static rt::Proxy<norgai::b_DocSelFinProc_> b_DocSelFinProc_;
    const SystemInfo* info = Info();
    FlowRecord& f = g_flow;
    // Either the current or the earlier country version is enough here, while the settlement
    // balances below look at the current one only.
    if (info == nullptr ||
        (info->countryVersion != kTaxPaymentCountry && info->earlierCountryVersion != kTaxPaymentCountry) ||
        (f.cdDoc != 1 && f.cdDoc != 3))
        return;
    // These variables receive the answers through the request's pointers. They start at zero or
    // empty, and the text buffers are sized by NORGAI's own length constants.
    int16_t payerStatus = 0;
    int16_t basis = 0;
    int16_t paymentType = 0;
    uint16_t taxDocumentDate = 0;
    char budgetCode[TextBytes(norgai::kTaxBudgetCodeChars)] = {};
    char territory[TextBytes(norgai::kTaxTerritoryChars)] = {};
    char period[TextBytes(norgai::kTaxPeriodChars)] = {};
    char taxDocumentNumber[TextBytes(norgai::kTaxDocumentNumberChars)] = {};
    norgai::TaxPaymentRequest request{};
    // The first four pointers lead into g_flow itself, not to copies, and tell which document is
    // meant.
    request.date = &f.oprDat;
    request.docKind = &f.cdDoc;
    request.document = &f.docRcd;
    request.number = f.docNmr;
    request.payerStatus = &payerStatus;
    request.budgetCode = budgetCode;
    request.territory = territory;
    request.basis = &basis;
    request.period = period;
    request.taxDocumentNumber = taxDocumentNumber;
    request.taxDocumentDate = &taxDocumentDate;
    request.paymentType = &paymentType;
    if (b_DocSelFinProc_(decl::kavune::kComboShow, 0, 0, &request) == 0) return;
    PutSystemName("E_NPLST", kPayerStatusNames, payerStatus);
    PutTemplateText("E_KBK", budgetCode);
    PutTemplateText("E_OKATO", territory);
    PutSystemName("E_OSNPL", kPaymentBasisNames, basis);
    PutTemplateText("E_NALPER", period);
    PutTemplateText("E_NMRNAL", taxDocumentNumber);
    PutTemplateDate("E_DATNAL", taxDocumentDate);
    PutSystemName("E_TYPPL", kPaymentTypeNames, paymentType);
}

void FillSettlementBalanceFields() {
    static rt::Proxy<decl::gismol::f_NnuGetCurrentSaldo_> f_NnuGetCurrentSaldo_;
    static rt::Proxy<decl::gismol::f_NnuCalcCurrentSaldo_> f_NnuCalcCurrentSaldo_;
    static rt::Proxy<decl::kumbal::f_FindNnuByPltDoc_> f_FindNnuByPltDoc_;
    const SystemInfo* info = Info();
    const FlowRecord& f = g_flow;
    if (info == nullptr || info->countryVersion != kInvoiceBalanceCountry || !PaysWithSettlementBalances(f) ||
        !rt::XIsOpen(&g_flowAccountsBase))
        return;
    // XTop and XNext move the position in the base, so its state is kept for the length of this
    // function.
    rt::ScopeState kept(&g_flowAccountsBase);
    rt::XTop(&g_flowAccountsBase);
    // Accounts, invoices and contracts have settlement balances; other paid documents none.
    if (rt::XNext(&g_flowAccountsBase) == 0 || g_flowAccount.docType > 2) return;
    // Document types here count from 0 and the balance calls from 1, so type 2, the highest let
    // through, becomes kind 3.
    const int kind = g_flowAccount.docType + 1;
    const int32_t document = static_cast<int32_t>(g_flowAccount.rcd);
    const bool returned = ((f.type >> (kReturnFlag - 1)) & 1U) != 0;
    // A return turns the direction round: stt 1 gives 1, stt 1 with the return flag gives 0, and
    // stt 0 with the flag gives 1.
    const int direction = (f.stt != 0) != returned ? 1 : 0;
    const int32_t counterparty = f.ptnRcd;
    FillByLookup("CUA_FE_SmC",
                 [=](MeroFD* field) { return f_NnuGetCurrentSaldo_(kind, document, counterparty, field, direction); });
    int32_t invoice = 0;
    // Without a tax invoice for the flow only CUA_FE_SmP is skipped; CUA_FE_SmC has been handled
    // by then. The calculation below gets the invoice, with 0 in the place where the first call
    // had the document.
    if (f_FindNnuByPltDoc_(kFlowPayment, static_cast<int32_t>(f.rcd), &invoice, 0, 0, 0, 0) == 0) return;
    FillByLookup("CUA_FE_SmP", [=](MeroFD* field) {
        return f_NnuCalcCurrentSaldo_(kind, 0, counterparty, invoice, field, direction);
    });
}

}  // namespace velta::dobrant
