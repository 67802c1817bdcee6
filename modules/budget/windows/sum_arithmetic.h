// Assignment, addition and subtraction of budget sums. Equal decimals work on the 64-bit values
// directly; other decimals, and a result that would not fit in 64 bits, go through the target's
// value stack, which rescales half away from zero and refuses an overflow: the target then keeps its
// value. The stack is left as it was found.
#pragma once

#include "field_holders.h"
#include "sum_operand.h"

namespace velta::budget {

void CopySum(const SumOperand& target, const SumOperand& source);
void AddSum(const SumOperand& target, const SumOperand& source);
void SubSum(const SumOperand& target, const SumOperand& source);

void FldRef_CopyValue(FldRef target, FldRef source);
void FldRef_AddValue(FldRef target, FldRef source);
void FldRef_SubValue(FldRef target, FldRef source);

}  // namespace velta::budget
