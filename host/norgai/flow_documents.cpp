/*
 * Answers flow requests from prepared answers instead of a database. SetFlowDocument and
 * SetTaxPayment store answers by document number, and AnswerFlowRequest reads the request's first
 * byte to choose the handler that copies them into the cells the caller supplied. A document with
 * no stored answer gets 0 and its cells stay untouched. The answers are shared by the whole
 * process and last until ClearFlowDocuments.
 */
#include "flow_documents.h"

#include <map>

#include "values/text.h"
#include "velta/abi/procs/norgai.h"

namespace velta::host {

namespace {

namespace n = decl::norgai;

std::map<int32_t, FlowDocumentAnswer> g_answers;
std::map<int32_t, TaxPaymentAnswer> g_taxPayments;

// The pointer leads into the map itself, so it is good only until the answers are cleared; the
// handlers use it at once.
const FlowDocumentAnswer* AnswerFor(const int32_t* document) {
    if (document == nullptr) return nullptr;
    auto found = g_answers.find(*document);
    return found == g_answers.end() ? nullptr : &found->second;
}

// A null cell means the caller does not want that value; the other cells are still filled.
template <class T>
void Put(T* cell, T value) {
    if (cell != nullptr) *cell = value;
}

int BaseDocument(const n::FlowBaseDocRequest& request) {
    const FlowDocumentAnswer* answer = AnswerFor(request.document);
    if (answer == nullptr) return 0;
    Put(request.baseKind, answer->baseKind);
    Put(request.baseRecord, answer->baseRecord);
    Put(request.journal, answer->journal);
    return 1;
}

// Draws on the same stored answer as BaseDocument, adding the account and the card, so one
// SetFlowDocument serves both requests.
int Account(const n::FlowAccountRequest& request) {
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

// Tax answers live in their own map: a document known only through SetFlowDocument answers 0 here.
int TaxPayment(const n::TaxPaymentRequest& request) {
    if (request.document == nullptr) return 0;
    auto found = g_taxPayments.find(*request.document);
    if (found == g_taxPayments.end()) return 0;
    const TaxPaymentAnswer& answer = found->second;
    Put(request.payerStatus, answer.payerStatus);
    PutText(request.budgetCode, answer.budgetCode, n::kTaxBudgetCodeChars);
    PutText(request.territory, answer.territory, n::kTaxTerritoryChars);
    Put(request.basis, answer.basis);
    PutText(request.period, answer.period, n::kTaxPeriodChars);
    PutText(request.taxDocumentNumber, answer.taxDocumentNumber, n::kTaxDocumentNumberChars);
    Put(request.taxDocumentDate, answer.taxDocumentDate);
    Put(request.paymentType, answer.paymentType);
    return 1;
}

}  // namespace

// Setting a document again replaces its whole earlier answer.
void SetTaxPayment(int32_t document, const TaxPaymentAnswer& answer) { g_taxPayments[document] = answer; }

void SetFlowDocument(int32_t document, const FlowDocumentAnswer& answer) { g_answers[document] = answer; }

void ClearFlowDocuments() {
    g_answers.clear();
    g_taxPayments.clear();
}

int AnswerFlowRequest(void* request) {
    if (request == nullptr) return 0;
    // Each request block must begin with its kind byte, since that byte alone decides which
    // structure the memory is read as.
    switch (*static_cast<const uint8_t*>(request)) {
        case 1:
            return BaseDocument(*static_cast<const n::FlowBaseDocRequest*>(request));
        case 2:
            return Account(*static_cast<const n::FlowAccountRequest*>(request));
        // Kind 3 is accepted without reading anything beyond the kind byte or writing any cell.
        case 3:
            return 1;
        case 4:
            return TaxPayment(*static_cast<const n::TaxPaymentRequest*>(request));
        default:
            return 0;
    }
}

}  // namespace velta::host
