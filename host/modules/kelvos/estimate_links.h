// KELVOS's links of documents to estimate records, as far as document modules rely on them: reading
// a document's link, and the combo that chooses the record. The estimate records and the links are
// the host tables SmtRec and SmtLnk, which a test or scenario fills.
#pragma once

namespace velta::host {

class Host;

void RegisterEstimateLinks(Host& host);

}  // namespace velta::host
