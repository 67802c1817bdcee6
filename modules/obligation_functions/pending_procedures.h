// The exported procedures whose behaviour comes later (basis-document combos, the register
// selection form, payment groups, marks, setting analytics sums): until then each answers as an
// unresolved procedure does, 0 or nothing.
#pragma once

#include <cstdint>

#include "obligation_functions/exports.h"

namespace velta::keltrin {

namespace k = decl::keltrin;

void f_cmbAddItemRD_(uint32_t, uint32_t, int8_t*, int32_t*, int32_t*, int32_t*, char*, uint16_t*, MeroFD*, uint8_t*,
                     char*, char*, TableDescr*, MeroFD*, MeroFD*, MeroFD*, uint8_t, uint16_t);
void f_cmbAddItemRDFin_(uint32_t, uint32_t, int8_t*, int32_t*, int32_t, int32_t*, char*, uint16_t*, uint8_t*, uint16_t,
                        MeroFD*);
int f_GetDogISm_(int32_t, MeroFD*);
uint8_t UB_Anl_SetSm_(int32_t, int64_t, MeroFD*);
uint8_t FB_Anl_SetSm_(int32_t, int64_t, MeroFD*);
MeroFD* f_Fb_Grp_GetSm_(int32_t, int32_t, int32_t, int32_t);
int32_t f_Fb_Grp_GetFin_(int32_t, uint8_t);
int32_t f_Fb_Grp_GetBnk_(int32_t, uint8_t);
int f_RfoSelectInfo_(uint8_t*, int16_t*, uint16_t*, uint16_t*, int32_t*);
uint8_t UB_IsMarkedId_(int32_t);
uint8_t UB_IsMarkedIdR_(int32_t);
uint8_t FB_IsMarkedIdF_(int32_t);

}  // namespace velta::keltrin
