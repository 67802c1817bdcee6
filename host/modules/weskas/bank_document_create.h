// WESKAS's payment documents, as far as the register of financial obligations relies on them: a
// new payment document made from a request (a row of BnkDocR in a payment group, its amount taken
// from the request's amount field), and the deletion of one with its breakdowns.
#pragma once

#include <string>

#include "velta/abi/procs/weskas.h"

namespace velta::decl::weskas {

// How the call log shows a payment request.
inline std::string CallArg(const RfoPaymentRequest* request) {
    if (request == nullptr) return "null";
    return "request " + std::to_string(request->linkKind) + "/" + std::to_string(request->obligation) + " journal " +
           std::to_string(request->journal);
}

}  // namespace velta::decl::weskas

namespace velta::host {

class Host;

void RegisterBankDocumentCreation(Host& host);

}  // namespace velta::host
