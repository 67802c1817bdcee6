// Procedures of WESKAN, the financing documents module, as the script language's bindings call them.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::weskan {

// Declarations alone, each tying the module and a procedure name to one C++ function type. Results
// are 16-bit or 32-bit integers, and where a MeroFD descriptor is passed it is the last parameter.
VELTA_PROCEDURE(WESKAN, ACCPLT_ADD_, int32_t(int32_t));
// Takes no argument, unlike ACCPLT_INITINS_ and ACCPLT_ADD_, so what it works on comes from state
// outside the call.
VELTA_PROCEDURE(WESKAN, ACCPLT_CLOSEINS_, int32_t());
VELTA_PROCEDURE(WESKAN, ACCPLT_DELINV_, int16_t(int32_t));
VELTA_PROCEDURE(WESKAN, ACCPLT_INITINS_, int32_t(int32_t));
// Eleven parameters of one type: arguments in the wrong order still compile.
VELTA_PROCEDURE(WESKAN, ACCPLT_MAKEINV_,
                int32_t(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                        int32_t));
VELTA_PROCEDURE(WESKAN, f_FinGetRspIF_EKR_, int32_t(int32_t, int32_t, MeroFD*));
// The text pointer is writable and has no length beside it, so the signature does not tell the
// room needed.
VELTA_PROCEDURE(WESKAN, f_GetFlowPtnNm_, int32_t(int32_t, char*));
VELTA_PROCEDURE(WESKAN, f_GetPtnSaldo_, int32_t(int32_t, int32_t, MeroFD*));
VELTA_PROCEDURE(WESKAN, f_GetValSmDif_, int32_t(int32_t, int32_t, int32_t, int32_t, MeroFD*));
VELTA_PROCEDURE(WESKAN, f_SetAccSum_, int16_t(int32_t));
VELTA_PROCEDURE(WESKAN, f_SetNakSum_, int16_t(int32_t));
VELTA_PROCEDURE(WESKAN, FIN_GETTAXSM_, int32_t(int32_t, int32_t, MeroFD*));
VELTA_PROCEDURE(WESKAN, FIN_SETDOGSUM_, int16_t(int32_t));
VELTA_PROCEDURE(WESKAN, FIN_SETDOGSUMEX_, int16_t(int32_t));
VELTA_PROCEDURE(WESKAN, FIN_SETJRNSUM_, int16_t(int32_t));
VELTA_PROCEDURE(WESKAN, FIN_SETTAXSM_, int16_t(int32_t));
VELTA_PROCEDURE(WESKAN, READ_BNKDOC_, int16_t(int32_t));
VELTA_PROCEDURE(WESKAN, READ_CASHDOC_, int16_t(int32_t));
VELTA_PROCEDURE(WESKAN, READ_FLOW_, int16_t(int32_t));

}  // namespace velta::decl::weskan
