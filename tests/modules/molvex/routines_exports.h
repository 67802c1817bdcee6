// The procedures of the test module TestMolvexRoutines: Molvex's internal routines callable by name.
#pragma once

#include <cstdint>

#include "velta/proc.h"

namespace velta::decl::test_molvex_routines {

// KshFindDistrEstimate over a distribution of that date, fund and budget: its answer, and the
// estimate it wrote into the buffer through `estimate`.
VELTA_PROCEDURE(TestMolvexRoutines, f_FindDistrEstimate_,
                uint8_t(int16_t year, int8_t fund, int8_t budget, int32_t* estimate));

}  // namespace velta::decl::test_molvex_routines
