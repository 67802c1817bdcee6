// The distribution page of the main window: the list of distributions and its commands.
#pragma once

#include <cstdint>

#include "network_tables.h"

namespace velta::network {

inline constexpr uint32_t kDistributionPage = 0x2000004;

int KshDistrPageProc(int event, intptr_t argument);

// The page's commands on a header of the grid.
// Deletes it with its rows after the user's yes, giving its number back; false when nothing went.
bool DeleteDistribution(int32_t distribution);
// Refreshes its estimate link unless it is in state 2 or 3, builds its working rows and opens them;
// true when the row window ended with OK.
bool OpenDistributionRows(const DistrRecord& shown);

}  // namespace velta::network
