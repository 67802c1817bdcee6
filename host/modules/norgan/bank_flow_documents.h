// NORGAN's bank flow documents, as far as the distributions rely on them: a document is a FinFlow row
// of the firm's database under the next record, and every call's thirty arguments are kept.
#pragma once

#include <string>
#include <vector>

namespace velta::host {

class Host;

void RegisterBankFlowDocuments(Host& host);
// The arguments of each f_LoadFlwDocEx_ call since registration, as text, in their order.
const std::vector<std::vector<std::string>>& BankFlowDocumentCalls();

}  // namespace velta::host
