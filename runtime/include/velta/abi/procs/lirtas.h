// Procedures of the host's trade module LIRTAS: tax models.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::lirtas {

// A tax model: mode 0 gives the short name and name of the record, mode 1 the record of the short
// name; non-zero when found.
VELTA_PROCEDURE(LIRTAS, f_TrdGetTaxMdlInfo_, int(int32_t* model, MeroFD* shortName, MeroFD* name, int mode));

}  // namespace velta::decl::lirtas
