/*
 * Sums with equal decimals are combined as plain integers, and everything else is pushed on a
 * value stack, calculated there and popped back in the target's decimals. The FldRef functions
 * turn both holders into operands with SumOf and call the same three operations. An operand
 * without a value makes each of them do nothing.
 */
#include "sum_arithmetic.h"

#include "velta/module.h"

namespace velta::budget {

namespace {

using StackOperation = int (IMeroStack::*)();
using DirectOperation = bool (*)(int64_t, int64_t, int64_t*);

// The builtin answers true on overflow, hence the negation: true here means that `out` holds the
// exact result.
bool DirectAdd(int64_t a, int64_t b, int64_t* out) { return !__builtin_add_overflow(a, b, out); }
bool DirectSub(int64_t a, int64_t b, int64_t* out) { return !__builtin_sub_overflow(a, b, out); }

// An operand without its own stack uses the module's, which may be null too; ThroughStack then
// leaves the target alone.
IMeroStack* StackOf(const SumOperand& operand) { return operand.stack != nullptr ? operand.stack : rt::g_meroStack; }

bool Push(IMeroStack& stack, const SumOperand& operand) {
    return stack.Push(operand.value, kTypeSum, operand.decimals, 0) == kStackOk;
}

// target := target (op) source on the target's stack, or source alone without an operation.
void ThroughStack(const SumOperand& target, const SumOperand& source, StackOperation operation) {
    IMeroStack* stack = StackOf(target);
    if (stack == nullptr) return;
    const size_t depth = StackDepth(*stack);
    // The target goes first, so that subtraction takes the source from the target. The source is
    // not pushed if the first push fails.
    const bool pushed = operation == nullptr ? Push(*stack, source) : Push(*stack, target) && Push(*stack, source);
    // The target is written only by this Pop, after the pushes and the operation have succeeded.
    if (pushed && (operation == nullptr || (stack->*operation)() == kStackOk))
        stack->Pop(target.value, kTypeSum, target.decimals, 0);
    // Removes what a failed step left behind, such as a lone target whose source was refused.
    DropToDepth(*stack, depth);
}

void Combine(const SumOperand& target, const SumOperand& source, DirectOperation direct, StackOperation operation) {
    if (target.value == nullptr || source.value == nullptr) return;
    int64_t result = 0;
    // The direct form writes to a local, so an overflow leaves the target intact for the stack
    // route. With two decimals each, 150 minus 25 gives 125 here; a source with three decimals
    // skips the direct call.
    if (target.decimals == source.decimals && direct(*target.value, *source.value, &result))
        *target.value = result;
    else
        ThroughStack(target, source, operation);
}

}  // namespace

void CopySum(const SumOperand& target, const SumOperand& source) {
    if (target.value == nullptr || source.value == nullptr) return;
    if (target.decimals == source.decimals)
        *target.value = *source.value;
    else
        ThroughStack(target, source, nullptr);
}

void AddSum(const SumOperand& target, const SumOperand& source) {
    Combine(target, source, DirectAdd, &IMeroStack::Add);
}

void SubSum(const SumOperand& target, const SumOperand& source) {
    Combine(target, source, DirectSub, &IMeroStack::Sub);
}

void FldRef_CopyValue(FldRef target, FldRef source) {
    if (target.holder != nullptr && source.holder != nullptr) CopySum(SumOf(*target.holder), SumOf(*source.holder));
}

void FldRef_AddValue(FldRef target, FldRef source) {
    if (target.holder != nullptr && source.holder != nullptr) AddSum(SumOf(*target.holder), SumOf(*source.holder));
}

void FldRef_SubValue(FldRef target, FldRef source) {
    if (target.holder != nullptr && source.holder != nullptr) SubSum(SumOf(*target.holder), SumOf(*source.holder));
}

}  // namespace velta::budget
