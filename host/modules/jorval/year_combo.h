// JORVAL's year combo: the years from the first accounting period's to the caller's last date, offered as
// its items; the year picked or typed among them becomes the caller's.
#pragma once

namespace velta::host {

class Host;

void RegisterYearCombo(Host& host);

}  // namespace velta::host
