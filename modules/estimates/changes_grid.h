// Grid 2 of the estimate-detail window, shown in the view with changes: the change-certificate lines
// of the estimate under the keys of grid 1's current row, with their sums at 2 decimals.
#pragma once

#include <vector>

#include "velta/abi/fd.h"
#include "velta/abi/forms.h"

namespace velta::estimates {

constexpr uint32_t kChangesGrid = 0x9000002;

// Reads the lines under the keys of the working-row buffer anew into the grid, none when grid 1 has
// no current row; an annual estimate shows its year column only.
void RefreshChangesGrid(MeroBFrame* frame, bool rowCurrent);
void EndChangesGrid();
// The grid's sum fields, which the window's dictionary names.
std::vector<FdHead*> ChangesGridEntries();

}  // namespace velta::estimates
