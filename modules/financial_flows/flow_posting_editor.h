// PELDOR's typical-operation editor over the current flow of the register: the flow row locked
// while it runs, its template fields filled, and its posting parameters stored when kept.
#pragma once

#include <cstdint>

#include "paid_documents.h"
#include "velta/abi/posting.h"

namespace velta::dobrant {

// The paid documents' movement of the flow in the record buffer: a return flow moves against its
// side.
uint8_t FlowMovement();
// The paid documents of the flow in the record buffer.
PaidFlow PaidFlowOf();
// The 59-byte posting parameters of the flow in the record buffer under its typical operation.
PostingParams FlowPostingParams();

// True when the user kept the edited postings of the flows grid's current row.
bool EditFlowPostings();
// The same for the flow of that record: false when it is gone or another user holds its row.
bool EditFlowPostingsOf(int32_t record);

}  // namespace velta::dobrant
