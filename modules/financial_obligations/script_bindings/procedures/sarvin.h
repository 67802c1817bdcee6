// Procedures of SARVIN, the financial tables module, as the script language's bindings call them.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::sarvin {

// Holds declarations and no code of its own: each entry ties the module and a procedure name to
// one C++ function type. Results come back as integers of 16, 32 or 64 bits, as text pointers or
// as MeroFD descriptors, so a caller has to look at the type before it uses an answer. Several
// procedures take no arguments and so depend on state kept outside the call.
VELTA_PROCEDURE(SARVIN, f_FclTbl_FindTemplate_, int32_t(MeroFD* template_));
VELTA_PROCEDURE(SARVIN, f_FclTbl_AddAnlRow_, int32_t(int32_t, const char*, int64_t, int32_t));
VELTA_PROCEDURE(SARVIN, f_FclTbl_AddCol_, int32_t(int32_t));
VELTA_PROCEDURE(SARVIN, f_FclTbl_AddRow_, int32_t(int32_t));
VELTA_PROCEDURE(SARVIN, f_FclTbl_AddTableToIni_, int32_t(int32_t, int32_t, int32_t));
VELTA_PROCEDURE(SARVIN, f_FclTbl_Anl_First_, int64_t(int32_t));
VELTA_PROCEDURE(SARVIN, f_FclTbl_Anl_Get_, const char*(int32_t, int64_t, int32_t, int32_t));
// Fourteen parameters of one type: two arguments in the wrong order still compile, so check a call
// against the procedure position by position.
VELTA_PROCEDURE(SARVIN, f_FclTbl_Anl_GetId_,
                int64_t(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                        int32_t, int32_t, int32_t, int32_t));
// Takes no argument, unlike f_FclTbl_Anl_First_, so the place from which the walk goes on is not
// something the caller passes in.
VELTA_PROCEDURE(SARVIN, f_FclTbl_Anl_Next_, int64_t());
VELTA_PROCEDURE(SARVIN, f_FclTbl_ClearAllTableCache_, int32_t());
VELTA_PROCEDURE(SARVIN, f_FclTbl_ColType_, const char*(int32_t));
// The last parameter is a single byte here, while f_FclTbl_AddAnlRow_ has an int32_t in that
// position; the first three agree.
VELTA_PROCEDURE(SARVIN, f_FclTbl_DelAnlRow_, int16_t(int32_t, const char*, int64_t, uint8_t));
VELTA_PROCEDURE(SARVIN, f_FclTbl_DelCol_, int16_t(int32_t));
VELTA_PROCEDURE(SARVIN, f_FclTbl_DelRow_, int16_t(int32_t));
VELTA_PROCEDURE(SARVIN, f_FclTbl_Get_Date_, uint16_t(int32_t));
VELTA_PROCEDURE(SARVIN, f_FclTbl_Get_Nmr_, const char*(int32_t));
VELTA_PROCEDURE(SARVIN, f_FclTbl_Get_Note_, const char*(int32_t));
VELTA_PROCEDURE(SARVIN, f_FclTbl_Get_Pdr_, int32_t(int32_t));
VELTA_PROCEDURE(SARVIN, f_FclTbl_Get_Per_, int32_t(int32_t));
VELTA_PROCEDURE(SARVIN, f_FclTbl_Get_Qrt_, int32_t(int32_t));
VELTA_PROCEDURE(SARVIN, f_FclTbl_Get_Status_, int32_t(int32_t));
VELTA_PROCEDURE(SARVIN, f_FclTbl_Get_Year_, int32_t(int32_t));
VELTA_PROCEDURE(SARVIN, f_FclTbl_GetColNm_, const char*(int32_t));
VELTA_PROCEDURE(SARVIN, f_FclTbl_GetLineAnl_, int32_t(int32_t));
VELTA_PROCEDURE(SARVIN, f_FclTbl_GetLineMul_, int32_t(int32_t));
VELTA_PROCEDURE(SARVIN, f_FclTbl_GetLineNm_, const char*(int32_t));
VELTA_PROCEDURE(SARVIN, f_FclTbl_GetLineSch_, int32_t(int32_t, int32_t, int32_t));
VELTA_PROCEDURE(SARVIN, f_FclTbl_GetLineTyp_, int32_t(int32_t));
VELTA_PROCEDURE(SARVIN, f_FclTbl_GetSm_, MeroFD*(int32_t, int32_t, int32_t, int64_t));
// Has the same type as f_FclTbl_GetSm_, so using one name for the other is not caught at compile
// time.
VELTA_PROCEDURE(SARVIN, f_FclTbl_GetSmCash_, MeroFD*(int32_t, int32_t, int32_t, int64_t));
VELTA_PROCEDURE(SARVIN, f_FclTbl_IsColInput_, int32_t(int32_t));
// Answers a descriptor pointer, where f_FclTbl_IsColInput_ answers an int32_t. A bare truth test
// here checks the pointer and not a value behind it.
VELTA_PROCEDURE(SARVIN, f_FclTbl_IsLineTotal_, MeroFD*(int32_t));
VELTA_PROCEDURE(SARVIN, f_FclTbl_IsManualCNG_, int32_t(int32_t, int32_t));
VELTA_PROCEDURE(SARVIN, f_FclTbl_IsManualCNGAnl_, int32_t(int32_t, int32_t, int64_t, int32_t));
// Has one int32_t more ahead of the int64_t than f_FclTbl_IsManualCNGAnl_, so the 64-bit argument
// is fourth here and third there.
VELTA_PROCEDURE(SARVIN, f_FclTbl_IsManualCNGP_, int32_t(int32_t, int32_t, int32_t, int64_t, int32_t));
VELTA_PROCEDURE(SARVIN, f_FclTbl_Run_, int32_t(int32_t));
VELTA_PROCEDURE(SARVIN, f_FclTbl_Set_Date_, int16_t(int32_t));
VELTA_PROCEDURE(SARVIN, f_FclTbl_Set_Note_, int16_t(int32_t));
VELTA_PROCEDURE(SARVIN, f_FclTbl_SetSm_, int16_t(int32_t, int32_t, int64_t, int32_t));
// The extra int32_t stands before the int64_t, which moves from third place in f_FclTbl_SetSm_ to
// fourth.
VELTA_PROCEDURE(SARVIN, f_FclTbl_SetSmX_, int16_t(int32_t, int32_t, int32_t, int64_t, int32_t));
VELTA_PROCEDURE(SARVIN, f_FclTbl_SumCols_, MeroFD*(int32_t));
VELTA_PROCEDURE(SARVIN, f_FclTbl_SumLines_, MeroFD*(int32_t));
VELTA_PROCEDURE(SARVIN, f_FclTbl_SumOnCol_, MeroFD*(int32_t));
VELTA_PROCEDURE(SARVIN, f_FclTbl_SumOnLine_, MeroFD*(int32_t));
VELTA_PROCEDURE(SARVIN, f_FclTbl_TemplateEditBegin_, int32_t(int32_t));
VELTA_PROCEDURE(SARVIN, f_FclTbl_TemplateEditEnd_, int32_t(int32_t));
VELTA_PROCEDURE(SARVIN, f_FinTbl_Copy_, int32_t(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t));
VELTA_PROCEDURE(SARVIN, f_FinTbl_Find_, int32_t(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t));
VELTA_PROCEDURE(SARVIN, f_FinTbl_Navigate_, int32_t(int32_t, int32_t, int32_t, int32_t));
VELTA_PROCEDURE(SARVIN, f_FinTbl_NavigateLC_, int32_t(int32_t, int32_t, int32_t));
VELTA_PROCEDURE(SARVIN, f_FinTbl_SelJrn2_, int32_t(int32_t));
VELTA_PROCEDURE(SARVIN, f_FinTbl_SelJrn_, int32_t(int32_t));
VELTA_PROCEDURE(SARVIN, f_Ftbl_FclFilling_, int32_t(int32_t));
// Without arguments, it cannot be told which table or call is meant; the answer rests on state
// kept outside the call.
VELTA_PROCEDURE(SARVIN, f_Ftbl_GetLast_ErrorCode_, int32_t());
VELTA_PROCEDURE(SARVIN, f_SetModule_, int16_t(int32_t));

}  // namespace velta::decl::sarvin
