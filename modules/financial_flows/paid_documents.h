// The documents a flow pays, loaded into A_FlwAcc with their sums in the flow's currency and
// mirrored for this station into T_FlwAcc.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::dobrant {

struct PaidFlow {
    uint8_t movement;
    int32_t record;
    uint16_t date;
    uint8_t currency;
    const MeroFD* rate;  // the flow's rate field
    int16_t quotationKind;
    bool isReturn;
};

// True when at least one document was loaded.
bool LoadFlowAccounts(const PaidFlow& flow);
// The current values as this station's T_FlwAcc row of the flow; -1 as record refuses.
bool InsertFlowAccount(int32_t flow, uint32_t number);

}  // namespace velta::dobrant
