// Procedures of the host's budget module SELVAN.
#pragma once

#include <cstdint>

#include "velta/abi/proc.h"

namespace velta::decl::selvan {

// The budget structure (BdjStr_Rcd) the user chose in the structure list; 0 when none was chosen.
VELTA_PROCEDURE(SELVAN, f_BdjTmplSelect_, int32_t());

}  // namespace velta::decl::selvan
