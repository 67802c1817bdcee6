// WESKAS's analytic item combo (`b_AnlFinProc_`), as far as the budget's item editor relies on it:
// it offers the codes of the items of the block's analytic kind (XANL rows of that card file, by
// code), and on a choice of a code writes the item's record number, its code and name, and 1 into the
// block's cell (the combo's answer to the choice); a code of no item leaves the item 0 and the cell 0.
#pragma once

namespace velta::host {

class Host;

void RegisterAnalyticItemCombo(Host& host);

}  // namespace velta::host
