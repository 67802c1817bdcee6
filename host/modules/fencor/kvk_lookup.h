// FENCOR's KVK look-up, as far as modules rely on it: the codes of SYSKPK of one dictionary type.
#pragma once

namespace velta::host {

class Host;

void RegisterKvkLookup(Host& host);

}  // namespace velta::host
