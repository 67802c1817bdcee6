// The kernel's resource lock over the record locks every process of the catalogue shares.
#pragma once

namespace velta::host {

class Host;

void RegisterResourceLock(Host& host);

}  // namespace velta::host
