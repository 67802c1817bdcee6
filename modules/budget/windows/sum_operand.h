// A budget sum as the arithmetic takes it: an 8-byte scaled value, its decimals and the stack that
// converts it (the module's when none is named).
#pragma once

#include <cstdint>

#include "velta/abi/platform.h"

namespace velta::budget {

class FieldHolder;

struct SumOperand {
    int64_t* value = nullptr;
    uint8_t decimals = 0;
    IMeroStack* stack = nullptr;
};

// A sum holder's value; an operand without a value when the holder has no storage.
SumOperand SumOf(FieldHolder& holder);

// Depth of a value stack: the items Peek shows.
size_t StackDepth(IMeroStack& stack);
// Drops items until the stack is back at `depth`.
void DropToDepth(IMeroStack& stack, size_t depth);

}  // namespace velta::budget
