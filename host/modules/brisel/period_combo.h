// BRISEL's period combo: the period of a grouping kind (month, quarter, half-year, year) that holds the
// caller's date, shown as "dd.mm.yyyy - dd.mm.yyyy"; the periods of the date's year offered as its
// items; the one picked or typed makes its first day the caller's date.
#pragma once

namespace velta::host {

class Host;

void RegisterPeriodCombo(Host& host);

}  // namespace velta::host
