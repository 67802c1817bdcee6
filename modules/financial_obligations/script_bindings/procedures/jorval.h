// Procedures of JORVAL, the chart of accounts module, as the script language's bindings call them.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::jorval {

VELTA_PROCEDURE(JORVAL, f_Pls_Error_, int32_t());
VELTA_PROCEDURE(JORVAL, f_Pls_First_, int32_t(int32_t));
VELTA_PROCEDURE(JORVAL, f_Pls_Get_BookId_, int32_t(int32_t));
VELTA_PROCEDURE(JORVAL, f_Pls_Get_Flg_, int32_t(int32_t, int32_t, int32_t));
// Answers text, while f_Pls_Get_JOPrt_ with the same parameter answers a number, so a binding must
// state the result type for each procedure.
VELTA_PROCEDURE(JORVAL, f_Pls_Get_JOCd_, const char*(int32_t));
VELTA_PROCEDURE(JORVAL, f_Pls_Get_JONm_, const char*(int32_t));
VELTA_PROCEDURE(JORVAL, f_Pls_Get_JOPrt_, int32_t(int32_t));
VELTA_PROCEDURE(JORVAL, f_Pls_Get_ParamsEX_, int32_t(int32_t, int32_t));
VELTA_PROCEDURE(JORVAL, f_Pls_Get_Prm_, const char*(int32_t, int32_t));
VELTA_PROCEDURE(JORVAL, f_Pls_GetOwnerSch_, int32_t(int32_t));
// Has no parameter to say where the walk stands, so f_Pls_First_ has to be called before it.
VELTA_PROCEDURE(JORVAL, f_Pls_Next_, int32_t());
VELTA_PROCEDURE(JORVAL, f_Pls_SCH_TurnEX_, int32_t(int32_t, int32_t, int32_t, int32_t, int32_t));

}  // namespace velta::decl::jorval
