// The fourteen sums of a detail row as statement fields, named after their columns.
#pragma once

#include <array>

#include "estimate_tables.h"
#include "velta/abi/fd.h"

namespace velta::estimates {

using SumNames = const char* const[kMonths + 2];
using SumFields = std::array<MeroFD, kMonths + 2>;

// KshTmpD_Sum1 .. KshTmpD_Sum12, KshTmpD_SumY, KshTmpD_SumI.
extern SumNames kRowSumNames;

// Fields over the sums under the names, months first, then the year and the total.
SumFields SumFieldsOf(SumNames& names, RowSums& sums);

}  // namespace velta::estimates
