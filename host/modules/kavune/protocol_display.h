// KAVUNE's display of the hint window's lines and its busy message: headless, the transcript notes
// them.
#pragma once

namespace velta::host {

class Host;

void RegisterProtocolDisplay(Host& host);

}  // namespace velta::host
