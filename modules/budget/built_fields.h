// Field descriptors that the data manager makes at run time for the budget module's run-time holders
// and display fields; in trace mode each one counts as a construction until it is destroyed, so the
// exit checks report the fields left behind.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::budget {

// A descriptor with storage of its own, or null when the data manager refuses it. The caption is not
// copied: it must outlive the descriptor.
MeroFD* BuildField(uint32_t type, uint16_t length, uint8_t decimals, const char* name, int flag, const char* caption);
// Marks the descriptor freed and hands it back to the data manager; a null one is left alone.
void DestroyField(MeroFD* fd);

}  // namespace velta::budget
