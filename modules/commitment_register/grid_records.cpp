#include "grid_records.h"

#include <cstddef>

#include "page_selection.h"
#include "task_state.h"

namespace velta::ardelin {

namespace {

constexpr uint8_t kMarkByte = 64;

struct GridLayout {
    uint32_t grid;
    int32_t kind;
    size_t stateOffset;  // the first of the grid's two state words
    uint32_t markSet;
};

// Registers, legal commitments, financial commitments, payment orders.
constexpr GridLayout kLayouts[] = {{0x9000001, 3, offsetof(RubTaskState, registersGrid), 0},
                                   {0x9000002, 1, offsetof(RubTaskState, commitmentsGrid), 1704},
                                   {0x9000003, 2, offsetof(RubTaskState, obligationsGrid), 1705},
                                   {0x9000004, 4, offsetof(RubTaskState, paymentsGrid), 503}};

// The flags word starts at 1; a grid with a mark set carries the byte 64 with it.
GridRecord Grid(const GridLayout& layout) {
    GridRecord record;
    record.grid = layout.grid;
    record.task = kTaskCode;
    record.twenty = layout.kind;
    record.firstState = StateCell<int32_t>(layout.stateOffset);
    record.secondState = StateCell<int32_t>(layout.stateOffset + sizeof(int32_t));
    record.one = 1;
    record.markSet = layout.markSet;
    record.markByte = layout.markSet != 0 ? kMarkByte : 0;
    return record;
}

}  // namespace

GridRecord& PageGrid(uint32_t page) {
    static GridRecord records[] = {Grid(kLayouts[0]), Grid(kLayouts[1]), Grid(kLayouts[2]), Grid(kLayouts[3])};
    const bool known = page >= kRegistersPage && page <= kPaymentsPage;
    return records[known ? page - kRegistersPage : 0];
}

}  // namespace velta::ardelin
