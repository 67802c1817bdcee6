// WESKAS's view of the payment documents linked to a document, as far as document forms rely on
// it: the linked payments named in the transcript.
#pragma once

namespace velta::host {

class Host;

void RegisterDocumentLinks(Host& host);

}  // namespace velta::host
