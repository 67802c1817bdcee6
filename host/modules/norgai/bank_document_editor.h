// NORGAI's payment-document editor, as far as the register of financial obligations relies on it:
// the editor runs on a payment and saves what the user saved. The user's edits are scripted as rows
// of the host table BnkDocEdit (a payment and the amount the user gives it), applied in order by
// the next editable run on that payment; a view-only run saves nothing and leaves them waiting.
#pragma once

#include <string>

#include "velta/abi/procs/norgai.h"

namespace velta::decl::norgai {

// How the call log shows what the editor opens.
inline std::string CallArg(BnkDocOpenRequest* request) {
    if (request == nullptr) return "null";
    return "code " + std::to_string(request->docCode) + " journal " + std::to_string(request->journal);
}

}  // namespace velta::decl::norgai

namespace velta::host {

class Host;

void RegisterBankDocumentEditor(Host& host);

}  // namespace velta::host
