// Procedures of Molvex, the module of the organisation network and its estimates.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::molvex {

// The estimate of the year for the parameters, as Molvex's field "fSum" (6 decimals): the
// estimate and change rows up to the date. Variant 1 takes each row's annual total and the KEKV
// code exactly; any other variant the months up to the date's month. Found becomes 1 when an
// estimate header of the year, fund and KPKV budget exists; by-group non-zero when the estimate is
// kept by aggregated KEKV. Fund 0 general, 1 special: a special fund's rows are those of the revenue
// code unless its integer value is 0.
VELTA_PROCEDURE(Molvex, KshSumYearOnParams_,
                MeroFD*(uint16_t* date, const char* kpkv, const char* kekv, int32_t* receiver, uint8_t* fund,
                        uint8_t* variant, uint8_t* found, uint8_t* byGroup, const char* revenueCode));

}  // namespace velta::decl::molvex
