/*
 * Copies each total into its cell through a temporary sum field, then redraws the grid's total row
 * once.
 */
#include "total_cells.h"

#include <algorithm>

#include "table_definition.h"
#include "velta/values.h"
#include "velta/window_helpers.h"

namespace velta::estimates {

void ShowTotals(MeroBFrame* frame, uint32_t grid, std::span<MeroFD> cells, std::span<const int64_t> totals) {
    for (size_t i = 0; i < std::min(cells.size(), totals.size()); ++i) {
        int64_t total = totals[i];
        // source points at the local total, so it is valid only within this pass of the loop.
        const MeroFD source = DataField(cells[i].name, &total, kTypeSum, 0, obligations::kSumDecimals);
        rt::XFldCopy(&cells[i], &source);
    }
    rt::WidgetIfA_Slot47(Widget(frame, grid), 1);
}

}  // namespace velta::estimates
