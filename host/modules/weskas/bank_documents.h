// WESKAN's payment documents, as far as document modules rely on them: a payment's amount recounted
// from its breakdown.
#pragma once

namespace velta::host {

class Host;

void RegisterBankDocuments(Host& host);

}  // namespace velta::host
