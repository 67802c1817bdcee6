// DEZORAV's currency rates, as far as the settlements journal relies on them: the rate of a
// currency and quotation type on a day, over the host table ValCurs that a test or scenario fills.
#pragma once

namespace velta::host {

class Host;

void RegisterRates(Host& host);

}  // namespace velta::host
