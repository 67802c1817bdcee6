// What a flow's accounting object and operation make of it: the typical-operation code its templates
// read, and the operation kind PELDOR's editor is opened with.
#pragma once

#include <cstdint>

namespace velta::dobrant {

// The code of the first row of (accounting-object kind, operation); 501 when no row matches.
uint16_t FlowOperationCode(uint8_t objectKind, uint8_t operation);

// 1..10 from the kind flags of the object (bit values 1 and 2), the side (0 = outgoing) and the
// object kind.
int FlowOperationKind(uint8_t kindFlags, uint8_t side, uint8_t objectKind);

}  // namespace velta::dobrant
