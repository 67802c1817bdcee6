// Procedures of WESKAF, the financing statements module, as the script language's bindings call them.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::weskaf {

// Declarations alone, each tying the module and a procedure name to one C++ function type. The
// results are plain 16-bit or 32-bit integers; text and descriptors appear as parameters, through
// pointers that are not const, so a procedure is free to change what the caller passes.
VELTA_PROCEDURE(WESKAF, f_DeleteBnkSPay_, int16_t(int32_t));
VELTA_PROCEDURE(WESKAF, f_DeleteCashSPay_, int16_t(int32_t));
VELTA_PROCEDURE(WESKAF, f_DelItemExp_, int16_t(int32_t));
// The pointer is to writable text and no length goes with it, so the signature does not tell how
// much room the caller must provide.
VELTA_PROCEDURE(WESKAF, f_FirstBnkSPay_, int32_t(char*));
VELTA_PROCEDURE(WESKAF, f_FirstCashSPay_, int32_t(char*));
VELTA_PROCEDURE(WESKAF, f_FirstItemExp_, int32_t(char*));
VELTA_PROCEDURE(WESKAF, f_FirstSh_, int32_t(char*));
VELTA_PROCEDURE(WESKAF, f_GetPtn_SmBal_, int32_t(int32_t));
// The descriptor is the caller's and comes second, after the int32_t; f_GiveSmBnkSPay_ takes a
// descriptor alone.
VELTA_PROCEDURE(WESKAF, f_GetSmBnkSPay_, int32_t(int32_t, MeroFD*));
VELTA_PROCEDURE(WESKAF, f_GetSmCashSPay_, int32_t(int32_t, MeroFD*));
VELTA_PROCEDURE(WESKAF, f_GetSmItemExp_, int32_t(int32_t, MeroFD*));
VELTA_PROCEDURE(WESKAF, f_GetTaxNSum_, int32_t(int32_t, int32_t));
VELTA_PROCEDURE(WESKAF, f_GetTaxSum_, int32_t(int32_t, int32_t));
VELTA_PROCEDURE(WESKAF, f_GiveSmBnkSPay_, int32_t(MeroFD*));
VELTA_PROCEDURE(WESKAF, f_GiveSmCashSPay_, int32_t(MeroFD*));
VELTA_PROCEDURE(WESKAF, f_GiveSmItemExp_, int32_t(MeroFD*));
VELTA_PROCEDURE(WESKAF, f_NextBnkSPay_, int32_t(char*));
VELTA_PROCEDURE(WESKAF, f_NextCashSPay_, int32_t(char*));
VELTA_PROCEDURE(WESKAF, f_NextItemExp_, int32_t(char*));
VELTA_PROCEDURE(WESKAF, f_NextSh_, int32_t(char*));
VELTA_PROCEDURE(WESKAF, f_SetSmBnkSPay_, int16_t(int32_t));
VELTA_PROCEDURE(WESKAF, f_SetSmCashSPay_, int16_t(int32_t));
VELTA_PROCEDURE(WESKAF, f_SetSmItemExp_, int16_t(int32_t));
VELTA_PROCEDURE(WESKAF, f_ShSum_, int32_t(MeroFD*));
VELTA_PROCEDURE(WESKAF, FIN_SPRSPPID_, int32_t(int32_t));

}  // namespace velta::decl::weskaf
