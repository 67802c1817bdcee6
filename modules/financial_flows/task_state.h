// The register's task state, kept by QUENTAR per user and task between runs: 32 bytes, stored as
// they are.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velta::dobrant {

#pragma pack(push, 1)
struct FlowTaskState {
    uint8_t reserved0[3];
    uint16_t workingDate;
    uint32_t postingsPane;  // handed to the postings pane
    uint8_t group;          // 11 bank documents, 12 legal commitments, else flows
    uint32_t keptAcrossRun;
    uint8_t activePage;       // 2 the postings page, else 1
    uint32_t gridSettings;    // the grid extension's two settings blocks
    uint32_t rowSettings[2];  //   the second word: the row current at the last close
    uint16_t periodFirst;
    uint16_t periodLast;
    uint8_t reserved31;
};
#pragma pack(pop)
static_assert(sizeof(FlowTaskState) == 32);
static_assert(offsetof(FlowTaskState, workingDate) == 3 && offsetof(FlowTaskState, group) == 9);
static_assert(offsetof(FlowTaskState, keptAcrossRun) == 10 && offsetof(FlowTaskState, activePage) == 14);
static_assert(offsetof(FlowTaskState, gridSettings) == 15 && offsetof(FlowTaskState, rowSettings) == 19);
static_assert(offsetof(FlowTaskState, periodFirst) == 27 && offsetof(FlowTaskState, periodLast) == 29);

constexpr int kFlowTask = 166;

// A working date outside 308..65321 becomes the first day of the server date's month; a period
// with either end 0 runs from the working date to the end of its month.
void CheckWorkingDates(FlowTaskState& state, uint16_t serverDate);

}  // namespace velta::dobrant
