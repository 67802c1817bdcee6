// NORGAI's answers to the flows' requests (b_DocSelFinProc_ with its flows' command): the base
// document, account and card a test or scenario set for a flow's document; the advance report's
// operation lines and taxes (host tables AvnOpr, AvnOprTax) loaded into the flows' open work bases
// WrkAvnOpr and A_WrkAvnOprTax. Every request is in the call log.
#pragma once

#include <cstdint>
#include <string>

namespace velta::host {

struct FlowDocumentAnswer {
    int16_t baseKind;
    int32_t baseRecord;
    int32_t journal;
    int32_t account;
    int64_t card;
};

// The answer to requests 1 and 2 for the flow's document of that record; a document without one
// is not answered.
void SetFlowDocument(int32_t document, const FlowDocumentAnswer& answer);
// The tax-payment details of a document (request 4): the name-list entries and the texts.
struct TaxPaymentAnswer {
    int16_t payerStatus;
    std::string budgetCode;
    std::string territory;
    int16_t basis;
    std::string period;
    std::string taxDocumentNumber;
    uint16_t taxDocumentDate;
    int16_t paymentType;
};
void SetTaxPayment(int32_t document, const TaxPaymentAnswer& answer);
// Answers a request of the flows' command; 0 for a request it does not know or a document without
// an answer.
int AnswerFlowRequest(void* request);
// Forgets the answers set.
void ClearFlowDocuments();

}  // namespace velta::host
