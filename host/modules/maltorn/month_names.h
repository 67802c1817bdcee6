// The kernel's month names, which date captions and long dates show.
#pragma once

namespace velta::host {

class Host;

void RegisterMonthNames(Host& host);

}  // namespace velta::host
