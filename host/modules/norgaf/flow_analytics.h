// NORGAF's analytics of a flow's row, as far as the flows register relies on them: the flow the
// host's scripts see, set as the register's row changes.
#pragma once

#include <cstdint>

namespace velta::host {

class Host;

struct FlowAnalytics {
    int32_t flow = 0;
    int16_t docKind = 0;
    int32_t baseDocument = 0;
    bool userFunctions = false;  // the user functions were set for this flow
};

void RegisterFlowAnalytics(Host& host);
// What the last row change set.
FlowAnalytics CurrentFlowAnalytics();

}  // namespace velta::host
