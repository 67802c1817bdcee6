// The treasury and region look-ups of the organisation form: a code control and a name control
// over the caller's record number, driven by the window library's combo messages.
#pragma once

#include <cstdint>

namespace velta::network {

// What the window library keeps for a look-up: the address of the caller's record number.
struct LookupBlock {
    int32_t* record;
};

int TreasuryLookupProc(int message, uint32_t codeControl, uint32_t nameControl, LookupBlock* block);
int RegionLookupProc(int message, uint32_t codeControl, uint32_t nameControl, LookupBlock* block);

// Attaches the look-up to the pair of controls over the record number; 1 when attached.
int AttachTreasuryLookup(uint32_t codeControl, uint32_t nameControl, int32_t* record);
int AttachRegionLookup(uint32_t codeControl, uint32_t nameControl, int32_t* record);

}  // namespace velta::network
