// Procedures of the host's tax-invoice module KUMBAL.
#pragma once

#include <cstdint>

#include "velta/abi/proc.h"

namespace velta::decl::kumbal {

// The tax invoice of a payment (mode 1: a flow) into the cell; non-zero when there is one.
VELTA_PROCEDURE(KUMBAL, f_FindNnuByPltDoc_,
                int(int mode, int32_t payment, int32_t* invoice, int reserved4, int reserved5, int reserved6,
                    int reserved7));

}  // namespace velta::decl::kumbal
