// Procedures of HADREL, the analytic-card module, as the script language's bindings call them.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::hadrel {

// Reads an analytics dictionary's entry by code; the date cells receive its validity.
VELTA_PROCEDURE(HADREL, f_XReadAnlNmEx_,
                int32_t(int32_t dictionary, int32_t* entry, MeroFD* code, int32_t, int32_t, int32_t, int32_t,
                        uint16_t* dateBegin, uint16_t* dateEnd));
VELTA_PROCEDURE(HADREL, f_AnlCrd_ClearCache_, int32_t());
VELTA_PROCEDURE(HADREL, f_AnlCrd_GetCds_, const char*(int32_t, int32_t, int64_t, int32_t, int32_t, int32_t));
VELTA_PROCEDURE(HADREL, f_AnlCrd_GetCrdLevel_, int32_t(int32_t, int64_t, int32_t));
// The last parameter is an array of cells, passed by address, so the caller must keep it alive
// during the call.
VELTA_PROCEDURE(HADREL, f_AnlCrd_GetFirst_, int64_t(int32_t, int32_t, int32_t, const uintptr_t*));
VELTA_PROCEDURE(HADREL, f_AnlCrd_GetLvl_, int32_t(int32_t));
VELTA_PROCEDURE(HADREL, f_AnlCrd_GetLvlCnt_, int32_t(int32_t, int32_t));
// Takes no arguments: the walk's position lies in the module, and f_AnlCrd_GetFirst_ must come
// first.
VELTA_PROCEDURE(HADREL, f_AnlCrd_GetNext_, int64_t());
VELTA_PROCEDURE(HADREL, f_AnlCrd_GetNm_, const char*(int64_t, int32_t));
VELTA_PROCEDURE(HADREL, f_AnlCrd_GetSchAnl_, int32_t(int32_t));
VELTA_PROCEDURE(HADREL, f_AnlCrd_GetStr_, const char*(int64_t));
VELTA_PROCEDURE(HADREL, f_AnlCrd_GetType_, const char*(int64_t, int32_t));
// All fourteen parameters have the same type, so the compiler cannot notice two that are swapped.
VELTA_PROCEDURE(HADREL, f_AnlCrd_Ident_,
                int64_t(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                        int32_t, int32_t, int32_t, int32_t));
VELTA_PROCEDURE(HADREL, f_AnlCrd_ScanFirst_, int64_t(int32_t, int32_t, int32_t, int32_t));
// Continues the walk of f_AnlCrd_ScanFirst_, which has its own pair of procedures beside GetFirst
// and GetNext.
VELTA_PROCEDURE(HADREL, f_AnlCrd_ScanNext_, int64_t());
VELTA_PROCEDURE(HADREL, f_AnlCrd_SelCrd_, int64_t(int32_t, int32_t));
// Wants the address of a 16-bit date, not its value, so the caller needs a uint16_t variable to
// point at.
VELTA_PROCEDURE(HADREL, f_AnlCrd_SetDatSpr_, int16_t(uint16_t*));
VELTA_PROCEDURE(HADREL, f_AnlCrd_UpdateCdNm_, const char*(int32_t));

}  // namespace velta::decl::hadrel
