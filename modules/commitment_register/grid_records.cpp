#include "grid_records.h"

#include <cstddef>
#include <cstdint>

#include "task_state.h"

namespace velta::ardelin {

namespace {

constexpr uint8_t kMarkByte = 64;

// The flags word starts at 1; a grid with a mark set carries the byte 64 with it.
GridRecord Grid(uint32_t grid, int32_t kind, size_t stateOffset, uint32_t markSet) {
    GridRecord record;
    record.grid = grid;
    record.task = kTaskCode;
    record.twenty = kind;
    record.firstState = StateCell<int32_t>(stateOffset);
    record.secondState = StateCell<int32_t>(stateOffset + sizeof(int32_t));
    record.one = 1;
    record.markSet = markSet;
    record.markByte = markSet != 0 ? kMarkByte : 0;
    return record;
}

}  // namespace

GridRecord& RegistersGrid() {
    static GridRecord record = Grid(0x9000001, 3, offsetof(RubTaskState, registersGrid), 0);
    return record;
}

GridRecord& CommitmentsGrid() {
    static GridRecord record = Grid(0x9000002, 1, offsetof(RubTaskState, commitmentsGrid), 1704);
    return record;
}

GridRecord& ObligationsGrid() {
    static GridRecord record = Grid(0x9000003, 2, offsetof(RubTaskState, obligationsGrid), 1705);
    return record;
}

GridRecord& PaymentsGrid() {
    static GridRecord record = Grid(0x9000004, 4, offsetof(RubTaskState, paymentsGrid), 503);
    return record;
}

}  // namespace velta::ardelin
