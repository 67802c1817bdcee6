// Command 1100 of the estimate-detail window: the sums that other network levels entered for the
// site's organisations taken into the site's own lines.
#pragma once

namespace velta::estimates {

// For each key of the estimate g_values.docRcd, the lines and change lines of the site's
// organisations entered under another network code are summed into the line of the site's network
// code, updated or added, in one transaction. 1 when committed.
int TakeOverLevelSums();

}  // namespace velta::estimates
