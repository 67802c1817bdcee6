// WESKAS's names of document kinds, as far as document modules rely on them: the short name of a
// kind of SDoc.
#pragma once

namespace velta::host {

class Host;

void RegisterDocumentKinds(Host& host);

}  // namespace velta::host
