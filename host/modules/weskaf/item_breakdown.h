// WESKAF's breakdown of a document by cash-flow items, as far as the flows register relies on it:
// a load reads the rows of the table's current range (item, code, sums) and notes each in the
// transcript; a save and a clear answer 1 (the call log keeps the calls).
#pragma once

namespace velta::host {

class Host;

void RegisterItemBreakdown(Host& host);

}  // namespace velta::host
