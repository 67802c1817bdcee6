// BRISEL's accounting periods, as far as the settlements journal relies on them: the first period
// of a kind of accounting, over the host table AccPeriod that a test or scenario fills.
#pragma once

namespace velta::host {

class Host;

void RegisterAccountingPeriods(Host& host);

}  // namespace velta::host
