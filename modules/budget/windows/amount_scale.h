// The divisor from a stored budget sum (6 decimals) to the accounting currency's smallest unit.
#pragma once

#include <cstdint>

namespace velta::budget {

// 10^(6 - d), d the decimals of the national currency (DEZORAV f_GetAccMn_): 0 when the procedure
// cannot be reached, and above 6 counted as 6.
int64_t AmountScale();
// d itself, as AmountScale counts it.
int AccountingDecimals();

}  // namespace velta::budget
