// TUVELO's sources of financing (host table TUVELO), as far as document modules rely on them: the
// code and name of a source, and the combo that chooses one.
#pragma once

namespace velta::host {

class Host;

void RegisterFinancingSources(Host& host);

}  // namespace velta::host
