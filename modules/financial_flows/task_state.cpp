/*
 * Repairs a kept task state's dates, the working date first because an empty period is derived
 * from it.
 */
#include "task_state.h"

#include "velta/dates.h"

namespace velta::dobrant {

namespace {
constexpr uint16_t kFirstWorkingDate = 308;
constexpr uint16_t kLastWorkingDate = 65321;
}  // namespace

void CheckWorkingDates(FlowTaskState& state, uint16_t serverDate) {
    if (state.workingDate < kFirstWorkingDate || state.workingDate > kLastWorkingDate)
        state.workingDate = rt::XMonthStart(serverDate);
    // One missing end replaces both: a working date of 15 March gives 15 to 31 March.
    if (state.periodFirst == 0 || state.periodLast == 0) {
        state.periodFirst = state.workingDate;
        state.periodLast = rt::XMonthEnd(state.workingDate);
    }
}

}  // namespace velta::dobrant
