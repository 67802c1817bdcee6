// A change of the estimate's analytic card file in its header form.
#pragma once

#include <cstdint>

namespace velta::estimates {

// The header form opened on the header in the Tervane buffer: whether it has a card file is kept and
// no change is pending.
void CardFileOpened();

// The card file of the buffer was changed from `previous`: when the header had a card file, the user
// confirms that its distributions go, and "no" keeps the previous file. The distributions go only
// when the header is saved, so a cancelled form keeps the file and its distributions.
void CardFileChanged(int16_t previous);

// At the header's save: when a confirmed change is pending, the analytic distributions of the
// estimate's cells and of its change certificates' cells go, in one transaction. 1 when nothing
// failed.
int DeleteReplacedDistributions(int32_t estimate);

}  // namespace velta::estimates
