// Procedures of the host's personnel module ZUBRAT.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::zubrat {

// The department of an employee, by tab number or by personal record (mode 1 or 2), on the date,
// into the text field; non-zero when found.
VELTA_PROCEDURE(ZUBRAT, s_GetFioPd_,
                int(int32_t* tabNumber, int32_t* person, int mode, int reserved4, MeroFD* department, int reserved6,
                    int reserved7, int reserved8, uint16_t date, int reserved10));

}  // namespace velta::decl::zubrat
