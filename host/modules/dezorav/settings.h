// DEZORAV's operational settings by name, as far as the modules rely on them: the site's value in
// multi-site mode, else the firm's, over the host tables SteParm and CrtParm.
#pragma once

namespace velta::host {

class Host;

void RegisterSettings(Host& host);

}  // namespace velta::host
