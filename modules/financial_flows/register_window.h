// The register window "FIN\wFlowSsu": flows, bank documents or legal commitments of a period with
// the postings pane of each, and the state the window keeps between runs.
#pragma once

#include <cstdint>
#include <vector>

#include "task_state.h"
#include "velta/abi/fd.h"

namespace velta::dobrant {

// The register's filter variables, which the host's grid definitions and reports read by name.
struct RegisterFilter {
    uint8_t group;
    char groupName[4 * 51 + 1];
    char periodText[4 * 50 + 1];
    int64_t sum;
    int64_t nationalSum;
    char currencyName[4 * 3 + 1];
    char documentName[4 * 5 + 1];
    char orgUnitName[4 * 50 + 1];
    uint8_t filterState;  // gFltSttAcn
};
extern RegisterFilter g_filter;
// The filter variables as dictionary entries, linked with the register's report fields.
std::vector<FdHead*> RegisterFilterEntries();
extern FlowTaskState g_taskState;

// Runs the form over the task state and the first open period's first date.
void RunRegisterWindow(uint16_t firstOpenDate);
int FlowRegisterProc(int event, intptr_t argument);

}  // namespace velta::dobrant
