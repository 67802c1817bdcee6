// Procedures of the host's contract module CELMON.
#pragma once

#include <cstdint>

#include "velta/abi/proc.h"

namespace velta::decl::celmon {

#pragma pack(push, 1)
// The responsibility-centre combo's block: the caller's centre, which a choice replaces.
struct CentreComboBlock {
    int16_t* centre;
    int32_t reserved;
};
#pragma pack(pop)
static_assert(sizeof(CentreComboBlock) == 8 + (sizeof(void*) - 4));

// The item procedure of the responsibility-centre combo over a code and a name control: offers the
// centres by code, takes the one whose code was picked or typed, shows the centre's code and name.
VELTA_PROCEDURE(CELMON, f_CmbDogCOProc_,
                int(int message, uint32_t codeControl, uint32_t nameControl, CentreComboBlock* block));

}  // namespace velta::decl::celmon
