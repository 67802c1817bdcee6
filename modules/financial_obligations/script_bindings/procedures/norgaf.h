// Procedures of NORGAF, the money-flow module, as the script language's bindings call them.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::norgaf {

// Answers 64 bits, as do f_GetFirstCrd_ and f_GetNextCrd_. Their rows declare result 12 and name
// g_flowResult.
VELTA_PROCEDURE(NORGAF, f_DelCurCrd_, int64_t(int32_t));
VELTA_PROCEDURE(NORGAF, f_FrFlwPShr_, int32_t(int32_t));
// The first parameter is 64 bits wide, so its row marks it a1* with Wide::Shared; f_SetCrdSm_ is
// bound the same way.
VELTA_PROCEDURE(NORGAF, f_GetCrdSm_, int32_t(int64_t, MeroFD*));
VELTA_PROCEDURE(NORGAF, f_GetFirstAvnFlw_, int32_t(int32_t));
VELTA_PROCEDURE(NORGAF, f_GetFirstCrd_, int64_t(int32_t));
VELTA_PROCEDURE(NORGAF, f_GetFirstDocPay_, int32_t(int32_t));
VELTA_PROCEDURE(NORGAF, f_GetFirstFlwAcc_, int32_t(int32_t));
VELTA_PROCEDURE(NORGAF, f_GetFirstFlwSF_, int32_t(int32_t));
VELTA_PROCEDURE(NORGAF, f_GetFlwAccDogOpr_, int32_t(int32_t));
// Both rows that use it pass 0 for the five int32_t parameters and ask for either the field or the
// text.
VELTA_PROCEDURE(NORGAF, f_GetFlwAccOsnDog_,
                int32_t(int32_t, MeroFD*, int32_t, int32_t, int32_t, int32_t, int32_t, char*));
// Nine of the ten parameters are output pointers, and each binding row leaves eight of them null.
VELTA_PROCEDURE(NORGAF, f_GetFlwAccSmOpl_,
                int32_t(int32_t, MeroFD*, char*, MeroFD*, uint16_t*, char*, char*, char*, MeroFD*, int32_t*));
VELTA_PROCEDURE(NORGAF, f_GetFlwAccValCur_, int32_t(MeroFD*));
VELTA_PROCEDURE(NORGAF, f_GetFlwSFSm_, int32_t(int32_t, MeroFD*, uint16_t*, char*, char*, char*));
VELTA_PROCEDURE(NORGAF, f_GetFlwSFSmOpl_, int32_t(int32_t, MeroFD*));
VELTA_PROCEDURE(NORGAF, f_GetNextAvnFlw_, int32_t());
VELTA_PROCEDURE(NORGAF, f_GetNextCrd_, int64_t());
VELTA_PROCEDURE(NORGAF, f_GetNextDocPay_, int32_t(int32_t));
VELTA_PROCEDURE(NORGAF, f_GetNextFlwAcc_, int32_t(int32_t));
VELTA_PROCEDURE(NORGAF, f_GetNextFlwSF_, int32_t());
VELTA_PROCEDURE(NORGAF, f_GetSmShr_, int32_t(int32_t, MeroFD*));
VELTA_PROCEDURE(NORGAF, f_GetSmShrVal_, int32_t(int32_t, int32_t, int32_t, MeroFD*));
VELTA_PROCEDURE(NORGAF, f_PutCrdSm_, int32_t(int32_t));
// The procedures here that answer int16_t are bound with result 5, so a changed return type needs
// a changed row.
VELTA_PROCEDURE(NORGAF, f_SetCrdSm_, int16_t(int64_t, int32_t));
VELTA_PROCEDURE(NORGAF, f_SetCrtFlwAcc_, int16_t(int32_t));
VELTA_PROCEDURE(NORGAF, f_SetDbtFlwAcc_, int16_t(int32_t));
VELTA_PROCEDURE(NORGAF, f_SetFlwAccSmOpl_, int16_t(int32_t));

}  // namespace velta::decl::norgaf
