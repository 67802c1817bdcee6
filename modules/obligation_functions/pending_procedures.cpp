/*
 * Gives these exported procedures bodies that do nothing: the parameters are unnamed and unread,
 * so nothing is written through a caller's pointers.
 */
#include "pending_procedures.h"

namespace velta::keltrin {

void f_cmbAddItemRD_(uint32_t, uint32_t, int8_t*, int32_t*, int32_t*, int32_t*, char*, uint16_t*, MeroFD*, uint8_t*,
                     char*, char*, TableDescr*, MeroFD*, MeroFD*, MeroFD*, uint8_t, uint16_t) {}
void f_cmbAddItemRDFin_(uint32_t, uint32_t, int8_t*, int32_t*, int32_t, int32_t*, char*, uint16_t*, uint8_t*, uint16_t,
                        MeroFD*) {}
int f_GetDogISm_(int32_t, MeroFD*) { return 0; }
uint8_t UB_Anl_SetSm_(int32_t, int64_t, MeroFD*) { return 0; }
uint8_t FB_Anl_SetSm_(int32_t, int64_t, MeroFD*) { return 0; }
// The one result here that is a pointer: it is null, not an emptied field, so a caller must test
// it before use.
MeroFD* f_Fb_Grp_GetSm_(int32_t, int32_t, int32_t, int32_t) { return nullptr; }
int32_t f_Fb_Grp_GetFin_(int32_t, uint8_t) { return 0; }
int32_t f_Fb_Grp_GetBnk_(int32_t, uint8_t) { return 0; }
int f_RfoSelectInfo_(uint8_t*, int16_t*, uint16_t*, uint16_t*, int32_t*) { return 0; }
uint8_t UB_IsMarkedId_(int32_t) { return 0; }
uint8_t UB_IsMarkedIdR_(int32_t) { return 0; }
uint8_t FB_IsMarkedIdF_(int32_t) { return 0; }

}  // namespace velta::keltrin
