// FENCOR's programme-code look-up, as far as modules rely on it: the programme codes of SysKbk.
#pragma once

namespace velta::host {

class Host;

void RegisterProgrammeCodeLookup(Host& host);

}  // namespace velta::host
