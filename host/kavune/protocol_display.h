// KAVUNE's display of the hint window's lines: headless, the transcript notes it.
#pragma once

namespace velta::host {

class Host;

void RegisterProtocolDisplay(Host& host);

}  // namespace velta::host
