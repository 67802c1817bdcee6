// Procedures of the host's access-rights module HOLVEN.
#pragma once

#include <cstdint>

#include "velta/abi/proc.h"

namespace velta::decl::holven {

// A document group's access for the user under a business process (kind): non-zero when the user,
// or one of the user's roles in the current firm, has an access row for the group; the rows' rights
// go into *flags.
VELTA_PROCEDURE(HOLVEN, s_GetAccessGOAdvFlg_,
                int(int kind, void* reserved, uint32_t user, int32_t group, uint32_t* flags));
// The user's access object of an access type (object) under a business process (kind): non-zero when
// the user has one, 0 when nothing restricts the user; the user's rights on it go into *flags (when
// given), every right without one.
VELTA_PROCEDURE(HOLVEN, f_GetAccessObjectAdv_,
                uint32_t(int object, int kind, void* reserved, uint32_t user, int32_t record, uint32_t* flags));
// Non-zero when the user may reach the record under the business process (kind), as for a group.
VELTA_PROCEDURE(HOLVEN, f_GetAccessObject_, uint32_t(int kind, int32_t record));

// Non-zero when the user's access to the access object (a custom dictionary: 99000 + its kind) is
// restricted under the business process (kind); 0 when nothing restricts it.
VELTA_PROCEDURE(HOLVEN, f_TestAccessSpr_, uint32_t(int kind, int32_t object));

// A list of record numbers the host fills through `add`, with the caller's context.
struct AccessList {
    void* context;
    void (*add)(void* context, int32_t record);
};
constexpr int kAccessDictionaryItems = 5;
// The records of the access objects of the type (5: custom dictionaries' items) that the user, or a
// role of the user in the firm, is granted go to the list; non-zero when the list could be read.
VELTA_PROCEDURE(HOLVEN, f_GetAccessList_, int(int type, AccessList* list));

}  // namespace velta::decl::holven
