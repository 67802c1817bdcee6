// DEZORAV's currencies, as far as document modules rely on them: the decimals of a currency's
// amounts and the currency combo, over the host table SVal that a test or scenario fills.
#pragma once

namespace velta::host {

class Host;

void RegisterCurrencies(Host& host);

}  // namespace velta::host
