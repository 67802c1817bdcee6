// Procedures of UMBREK, the calculations module, as the script language's bindings call them.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::umbrek {

// Declarations alone, each tying the module and a procedure name to one C++ function type. The
// parameters are all int32_t, so the types tell procedures apart just by the number of arguments
// and by the result: a 16-bit or 32-bit integer, or a MeroFD pointer.
VELTA_PROCEDURE(UMBREK, f_Base_GetDat_, uint16_t(int32_t));
VELTA_PROCEDURE(UMBREK, f_Base_GetDatPer_, int32_t(int32_t));
VELTA_PROCEDURE(UMBREK, f_Base_ID_, int32_t(int32_t));
VELTA_PROCEDURE(UMBREK, f_Base_Navigate_, int32_t(int32_t, int32_t, int32_t));
VELTA_PROCEDURE(UMBREK, f_Base_NavigateObj_, int32_t(int32_t, int32_t));
VELTA_PROCEDURE(UMBREK, f_CalcBaseVal_, int32_t(int32_t));
VELTA_PROCEDURE(UMBREK, f_CalcMaExpAmount_, int32_t(int32_t));
VELTA_PROCEDURE(UMBREK, f_CalcObjQnt_, int32_t(int32_t));
VELTA_PROCEDURE(UMBREK, f_CalcStSum_, MeroFD*(int32_t));
VELTA_PROCEDURE(UMBREK, f_GetArcPlnSum_, MeroFD*(int32_t, int32_t, int32_t, int32_t));
VELTA_PROCEDURE(UMBREK, f_GetBaseTotal_, int32_t(int32_t));
VELTA_PROCEDURE(UMBREK, f_MatBalance_, MeroFD*(int32_t));
VELTA_PROCEDURE(UMBREK, f_MatExp_, int32_t(int32_t));
VELTA_PROCEDURE(UMBREK, f_MatExpEX_, int32_t(int32_t));
VELTA_PROCEDURE(UMBREK, f_PaySum_, MeroFD*(int32_t));
VELTA_PROCEDURE(UMBREK, f_PaySumVO_, int32_t(int32_t));
VELTA_PROCEDURE(UMBREK, f_SalExp_, int32_t(int32_t));
// Seven parameters against the single one of f_SalExp_, so the two cannot stand in for each other.
VELTA_PROCEDURE(UMBREK, f_SalExpNew_, int32_t(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t));
// Ten parameters of one type: arguments in the wrong order still compile.
VELTA_PROCEDURE(UMBREK, f_SalMatExpQt_,
                MeroFD*(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t));
VELTA_PROCEDURE(UMBREK, f_SetColumn_, int16_t(int32_t));
VELTA_PROCEDURE(UMBREK, f_WastExp_, int32_t(int32_t));

}  // namespace velta::decl::umbrek
