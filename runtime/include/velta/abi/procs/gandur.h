// Procedures of the host's module GANDUR: the editor of a flow.
#pragma once

#include <cstdint>

#include "velta/abi/proc.h"

namespace velta::decl::gandur {

// Opens the flow's editor (mode 1: edit); non-zero when the flow was kept.
VELTA_PROCEDURE(GANDUR, f_EditFlowFrm_, int(int32_t flow, int mode));
// Deletes the flow document; 0 when refused (it has postings in the ledger).
VELTA_PROCEDURE(GANDUR, f_DeleteFinFlow_, int(int32_t flow));

}  // namespace velta::decl::gandur
