/*
 * Answers the requests a flow makes about its document. AnswerFlowRequest reads the kind of
 * request from its first byte and passes it to the matching handler. Base document, account and
 * tax payment are answered from maps that the host fills beforehand by document number, while an
 * advance report is copied from the database into work tables. A handler answers 0 when it has no
 * document or nothing to give.
 */
#include "flow_documents.h"

#include <map>

#include "row_copies.h"
#include "values/text.h"
#include "velta/abi/procs/norgai.h"

namespace velta::host {

namespace {

namespace norgai = decl::norgai;

// Filled by SetFlowDocument and read for both base document and account requests, so one entry
// serves the two.
std::map<int32_t, FlowDocumentAnswer> g_answers;
std::map<int32_t, TaxPaymentAnswer> g_taxPayments;

// The pointer leads into the map and is meant for use within the request only, since clearing the
// answers ends it.
const FlowDocumentAnswer* AnswerFor(const int32_t* document) {
    if (document == nullptr) return nullptr;
    auto found = g_answers.find(*document);
    return found == g_answers.end() ? nullptr : &found->second;
}

// A caller leaves null the cells it does not want, and these are skipped.
template <class T>
void Put(T* cell, T value) {
    if (cell != nullptr) *cell = value;
}

int BaseDocument(const norgai::FlowBaseDocRequest& request) {
    const FlowDocumentAnswer* answer = AnswerFor(request.document);
    if (answer == nullptr) return 0;
    Put(request.baseKind, answer->baseKind);
    Put(request.baseRecord, answer->baseRecord);
    Put(request.journal, answer->journal);
    return 1;
}

int Account(const norgai::FlowAccountRequest& request) {
    const FlowDocumentAnswer* answer = AnswerFor(request.document);
    if (answer == nullptr) return 0;
    Put(request.account, answer->account);
    Put(request.card, answer->card);
    Put(request.baseKind, answer->baseKind);
    Put(request.baseRecord, answer->baseRecord);
    Put(request.journal, answer->journal);
    return 1;
}

void PutText(char* place, const std::string& text, size_t chars) {
    if (place != nullptr) values::CopyStr(place, text.c_str(), chars);
}

// Tax details have a map of their own, so a document with a flow answer still gets 0 here until
// SetTaxPayment has named it.
int TaxPayment(const norgai::TaxPaymentRequest& request) {
    if (request.document == nullptr) return 0;
    auto found = g_taxPayments.find(*request.document);
    if (found == g_taxPayments.end()) return 0;
    const TaxPaymentAnswer& answer = found->second;
    Put(request.payerStatus, answer.payerStatus);
    // Each text goes with the length constant of its own field, so the pairs must be kept together
    // when a field is added.
    PutText(request.budgetCode, answer.budgetCode, norgai::kTaxBudgetCodeChars);
    PutText(request.territory, answer.territory, norgai::kTaxTerritoryChars);
    Put(request.basis, answer.basis);
    PutText(request.period, answer.period, norgai::kTaxPeriodChars);
    PutText(request.taxDocumentNumber, answer.taxDocumentNumber, norgai::kTaxDocumentNumberChars);
    Put(request.taxDocumentDate, answer.taxDocumentDate);
    Put(request.paymentType, answer.paymentType);
    return 1;
}

// The report's operation lines and their taxes replace what the flows' work bases held, so a report
// never posts another's lines.
int AdvanceReport(const norgai::AdvanceReportRequest& request) {
    if (request.document == nullptr) return 0;
    // One list serves both the INSERT and the SELECT, so the columns cannot fall out of step.
    constexpr const char* kColumns =
        "AvnOpr_Rcd, AvnOpr_Dat, AvnOpr_DocNmr, AvnOpr_Val, AvnOpr_ValCur, AvnOpr_SmVal, AvnOpr_Sm, AvnOpr_SmU, "
        "AvnOpr_Note, AvnOpr_Art, AvnOpr_CdSpr, AvnOpr_Sch, AvnOpr_SchACrd, AvnOpr_TaxMdl, AvnOpr_SmTax, "
        "AvnOpr_CntRcd, AvnOpr_CdSch, AvnOpr_DayCnt";
    // Kept in a local because the copy below receives only a pointer to its characters.
    const std::string lines = std::string("INSERT INTO temp.WrkAvnOpr (") + kColumns + ") SELECT " + kColumns +
                              " FROM AvnOpr WHERE Avn_Rcd = ?1 ORDER BY AvnOpr_Rcd";
    // Both work tables are emptied in full; their always-true condition only names the parameter
    // that the inserts need. Tax rows are picked through the line they belong to, and the line
    // number is qualified because both joined tables have that column.
    const bool loaded = CopyRows(
        "b_DocSelFinProc_ (advance report)",
        {"DELETE FROM temp.WrkAvnOpr WHERE ?1 = ?1", lines.c_str(), "DELETE FROM temp.A_WrkAvnOprTax WHERE ?1 = ?1",
         "INSERT INTO temp.A_WrkAvnOprTax (AvnOpr_Rcd, AvnOpr_TaxCd, AvnOpr_TaxRate, AvnOpr_TaxSm, AvnOpr_TaxSmT) "
         "SELECT AvnOprTax.AvnOpr_Rcd, AvnOpr_TaxCd, AvnOpr_TaxRate, AvnOpr_TaxSm, AvnOpr_TaxSmT FROM AvnOprTax "
         "JOIN AvnOpr ON AvnOpr.AvnOpr_Rcd = AvnOprTax.AvnOpr_Rcd WHERE Avn_Rcd = ?1"},
        {*request.document});
    return loaded ? 1 : 0;
}

}  // namespace

void SetTaxPayment(int32_t document, const TaxPaymentAnswer& answer) { g_taxPayments[document] = answer; }

// Setting a document again replaces its whole answer, including fields left at their defaults.
void SetFlowDocument(int32_t document, const FlowDocumentAnswer& answer) { g_answers[document] = answer; }

// The maps are not tied to a host, so answers stay in force until this is called.
void ClearFlowDocuments() {
    g_answers.clear();
    g_taxPayments.clear();
}

int AnswerFlowRequest(void* request) {
    if (request == nullptr) return 0;
    // Only this byte tells the request's type, so each request structure has to begin with its
    // code; a wrong code would make the cast read another layout. Unknown codes answer 0.
    switch (*static_cast<const uint8_t*>(request)) {
        case 1:
            return BaseDocument(*static_cast<const norgai::FlowBaseDocRequest*>(request));
        case 2:
            return Account(*static_cast<const norgai::FlowAccountRequest*>(request));
        case 3:
            return AdvanceReport(*static_cast<const norgai::AdvanceReportRequest*>(request));
        case 4:
            return TaxPayment(*static_cast<const norgai::TaxPaymentRequest*>(request));
        default:
            return 0;
    }
}

}  // namespace velta::host
