// Procedures of the host's module NORGAF: the analytics and user functions of a flow's row.
#pragma once

#include <cstdint>

#include "velta/abi/proc.h"

namespace velta::decl::norgaf {

// The flow's analytics for the host's scripts: the flow, its document kind and base document.
VELTA_PROCEDURE(NORGAF, f_InitFinAnl_, int(int reserved, int32_t flow, int16_t docKind, int32_t baseDocument));
VELTA_PROCEDURE(NORGAF, f_InitFinSFUsrFunc_, int(int reserved, int32_t flow));

}  // namespace velta::decl::norgaf
