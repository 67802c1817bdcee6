// The total row of a detail grid: each column's total shown in its total cell, a field of the window
// that the grid's total row shows, and the row redrawn.
#pragma once

#include <cstdint>
#include <span>

#include "velta/abi/forms.h"

namespace velta::estimates {

// A total cell holds a plain 8-byte number until the window scales it at opening.
constexpr MeroFD TotalCell(const char* name, int64_t* storage) { return DataField(name, storage, kTypeInt64); }

// Each total, a sum with the grid rows' decimals, into its cell (converted to the cell's scale);
// then the grid's total row is redrawn.
void ShowTotals(MeroBFrame* frame, uint32_t grid, std::span<MeroFD> cells, std::span<const int64_t> totals);

}  // namespace velta::estimates
