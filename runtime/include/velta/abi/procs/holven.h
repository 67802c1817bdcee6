// Procedures of the host's module HOLVEN: access rights of users to objects and object groups.
#pragma once

#include <cstdint>

#include "velta/abi/proc.h"

namespace velta::decl::holven {

// Non-zero when the user may see the group of the business process; fills its flag set (bit 0 the
// change right).
VELTA_PROCEDURE(HOLVEN, s_GetAccessGOAdvFlg_,
                int(int16_t process, int32_t reserved, uint32_t user, int32_t group, uint32_t* flags));
// The user's flag set on an object kind of the business process; non-zero when any right is given.
VELTA_PROCEDURE(HOLVEN, f_GetAccessObjectAdv_,
                int(int16_t kind, int16_t process, int32_t reserved, uint32_t user, int32_t object, uint32_t* flags));

}  // namespace velta::decl::holven
