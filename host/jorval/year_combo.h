// JORVAL's year combo: the years from the first accounting period's to the caller's last date.
#pragma once

namespace velta::host {

class Host;

void RegisterYearCombo(Host& host);

}  // namespace velta::host
