// Procedures of the host's access module HOLVEN.
#pragma once

#include <cstdint>

#include "velta/abi/proc.h"

namespace velta::decl::holven {

// Whether the user may see the object (business process, object record) and, into flags, the
// 32-bit set of what the user may do with it; non-zero when visible.
VELTA_PROCEDURE(HOLVEN, s_GetAccessGOAdvFlg_,
                int(int businessProcess, int reserved, uint32_t user, int32_t object, uint32_t* flags));

}  // namespace velta::decl::holven
