// NORGAI's payment documents, as far as document modules rely on them: the choice of a payment
// (scripted: each choice a test or scenario queued, none when the queue is empty), the deletion of a
// payment's analytics rows, and the protocol of a payment's changes (calls only, in the call log);
// the flows' requests to the same procedure go to flow_documents.h.
#pragma once

#include <cstdint>

namespace velta::host {

class Host;

void RegisterPaymentSelection(Host& host);
// The next payment selection chooses this BnkDocR record; its amount is the row's BnkDoc_Sm.
void QueuePaymentChoice(int32_t payment);

}  // namespace velta::host
