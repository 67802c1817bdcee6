/*
 * Does sum arithmetic on a stack interface that each object obtains for itself from the platform
 * core. Operands are pushed, combined with the top value and popped into an operand again. If no
 * stack could be obtained, the pointer stays null, the depth reads 0 and the operations do
 * nothing.
 */
#include "named_stack.h"

#include "velta/module.h"
#include "velta/values.h"

namespace velta::budget {

namespace {

// Each binding of the stack interface is a stack object of its own.
IMeroStack* NewStack() {
    void* stack = nullptr;
    if (rt::g_meroCore == nullptr || rt::g_meroCore->QueryInterface(IID_IMeroStack, &stack) != S_OK) return nullptr;
    return static_cast<IMeroStack*>(stack);
}

int Multiply(IMeroStack* stack) { return stack->Mul(); }

}  // namespace

NamedStack::NamedStack(std::string name) : name_(std::move(name)), parent_(rt::g_meroStack) { stack_ = NewStack(); }

// The values go first, while the interface is still held; Release then gives back the reference
// that QueryInterface handed out.
NamedStack::~NamedStack() {
    if (stack_ == nullptr) return;
    DropToDepth(*stack_, 0);
    stack_->Release();
}

size_t NamedStack::Depth() const { return stack_ != nullptr ? StackDepth(*stack_) : 0; }

void NamedStack::Push(const SumOperand& operand) {
    if (stack_ != nullptr && operand.value != nullptr) stack_->Push(operand.value, kTypeSum, operand.decimals, 0);
}

// If the operation fails after the push, the stack is cut back to its earlier depth: from 1 to 2
// by the push, then to 1 again, so the operand is not left on top.
void NamedStack::Apply(const SumOperand& operand, int (*operation)(IMeroStack*)) {
    if (Depth() == 0 || operand.value == nullptr) return;
    const size_t depth = Depth();
    if (stack_->Push(operand.value, kTypeSum, operand.decimals, 0) == kStackOk && operation(stack_) != kStackOk)
        DropToDepth(*stack_, depth);
}

void NamedStack::MulBy(const SumOperand& operand) { Apply(operand, Multiply); }
void NamedStack::DivBy(const SumOperand& operand) { Apply(operand, rt::StackDivOrZero); }

void NamedStack::Pop(const SumOperand& operand) {
    if (stack_ != nullptr && operand.value != nullptr &&
        stack_->Pop(operand.value, kTypeSum, operand.decimals, 0) != kStackOk)
        stack_->Drop();
}

}  // namespace velta::budget
