/*
 * Turns a field holder into an operand that points into the holder's own storage, and measures and
 * trims value stacks by peeking.
 */
#include "sum_operand.h"

#include "field_holders.h"

namespace velta::budget {

SumOperand SumOf(FieldHolder& holder) {
    if (holder.Type() != kTypeSum || holder.Width() < sizeof(int64_t)) return {};
    return {static_cast<int64_t*>(holder.Storage()), static_cast<uint8_t>(holder.Size()), holder.GetStack()};
}

size_t StackDepth(IMeroStack& stack) {
    StackPeek item;
    size_t depth = 0;
    while (stack.Peek(depth, &item) != 0) ++depth;
    return depth;
}

void DropToDepth(IMeroStack& stack, size_t depth) {
    // A refused Drop ends the loop, which would otherwise never finish.
    while (StackDepth(stack) > depth)
        if (stack.Drop() != kStackOk) return;
}

}  // namespace velta::budget
