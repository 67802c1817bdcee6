// The value stack under the budget module's own names for its operations, each on the module's own
// stack; results as the stack gives them. The budget's sums call the stack by these names where they
// go through the module's stack.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/module.h"

namespace velta::budget {

constexpr uint32_t kStackSum = 89;   // an 8-byte sum
constexpr uint32_t kStackLong = 86;  // a 4-byte integer

inline int IMeroStack_PushSum(const int64_t* value, uint8_t decimals) {
    return rt::g_meroStack->Push(value, kStackSum, decimals, sizeof *value);
}
inline int IMeroStack_PushLong(const int32_t* value, uint8_t decimals) {
    return rt::g_meroStack->Push(value, kStackLong, decimals, sizeof *value);
}
inline int IMeroStack_PushSumVal(int64_t value, uint8_t decimals) { return IMeroStack_PushSum(&value, decimals); }
// a := a + b, through the stack at a's type and decimals.
inline int IMeroStack_AddInto(MeroFD* a, const MeroFD* b) {
    IMeroStack* stack = rt::g_meroStack;
    stack->Push(a->storage, a->type, a->decimals, a->length);
    stack->Push(b->storage, b->type, b->decimals, b->length);
    stack->Add();
    return stack->Pop(a->storage, a->type, a->decimals, a->length);
}
inline int IMeroStack_DoSub() { return rt::g_meroStack->Sub(); }
inline int IMeroStack_DoMul() { return rt::g_meroStack->Mul(); }
inline int IMeroStack_DoDup() { return rt::g_meroStack->Dup(); }
inline int IMeroStack_DoRound(uint8_t decimals) { return rt::g_meroStack->Round(decimals); }

}  // namespace velta::budget
