// Command 11 of the estimate list: month by month, where the sums that other spending units entered
// for the site's organisations differ from the site's own sums of the year's main estimates.
#pragma once

namespace velta::estimates {

// Shows the hint window, with only its header when nothing differs. Answers 1.
int CheckUpperLevelSums();

}  // namespace velta::estimates
