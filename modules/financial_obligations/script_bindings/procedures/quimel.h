// Procedures of QUIMEL, the price-list module, as the script language's bindings call them.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::quimel {

// Declarations alone, with nothing that runs: each entry ties the module and a procedure name to
// one C++ function type. PRC_GETCN_ takes four arguments and the others a single int32_t, so many
// entries share a type, and the compiler cannot tell one of those from another if they are mixed
// up.
VELTA_PROCEDURE(QUIMEL, PRC_GETCN_, MeroFD*(const char*, int32_t, const char*, uint16_t));
VELTA_PROCEDURE(QUIMEL, PRC_GETCN_N_, MeroFD*(int32_t));
VELTA_PROCEDURE(QUIMEL, PRC_GETDATCN_, MeroFD*(int32_t));
VELTA_PROCEDURE(QUIMEL, PRC_GETDATCN_N_, MeroFD*(int32_t));
VELTA_PROCEDURE(QUIMEL, PRC_GETEI_, int32_t(int32_t));
VELTA_PROCEDURE(QUIMEL, PRC_GETGRPCFG_, int32_t(int32_t));
VELTA_PROCEDURE(QUIMEL, PRC_GETSTORCFG_, int32_t(int32_t));
VELTA_PROCEDURE(QUIMEL, PRC_READPTN_TRF_, int16_t(int32_t));
VELTA_PROCEDURE(QUIMEL, PRC_SETDATCN_, int16_t(int32_t));
VELTA_PROCEDURE(QUIMEL, PRC_SETDATCN_N_, int16_t(int32_t));
VELTA_PROCEDURE(QUIMEL, PRC_SETGRPCFG_, int16_t(int32_t));
VELTA_PROCEDURE(QUIMEL, PRC_SETGRPCFGK_, int16_t(int32_t));

}  // namespace velta::decl::quimel
