// DEZORAV's sums in a currency, as far as document modules rely on them: a sum copied between
// fields, rounded to the currency's decimals.
#pragma once

namespace velta::host {

class Host;

void RegisterCurrencyValues(Host& host);

}  // namespace velta::host
