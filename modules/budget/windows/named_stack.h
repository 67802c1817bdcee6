// A private value stack for one product or quotient of sums, so that the cell arithmetic never
// touches the module's stack (which another thread may be using meanwhile). Whatever is left on it is
// dropped when it is destroyed.
#pragma once

#include <string>

#include "sum_operand.h"

namespace velta::budget {

class NamedStack {
public:
    // The name ("MulStack", "DivStack") is the caller's; the platform is not told it.
    explicit NamedStack(std::string name);
    ~NamedStack();
    NamedStack(const NamedStack&) = delete;
    NamedStack& operator=(const NamedStack&) = delete;

    void Push(const SumOperand& operand);
    // top := top * operand (or / operand); nothing on an empty stack. Dividing by 0 gives 0.
    void MulBy(const SumOperand& operand);
    void DivBy(const SumOperand& operand);
    // The top value into the operand at its decimals, rounded half away from zero.
    void Pop(const SumOperand& operand);

    size_t Depth() const;
    const std::string& Name() const { return name_; }

private:
    void Apply(const SumOperand& operand, int (*operation)(IMeroStack*));

    IMeroStack* stack_ = nullptr;
    std::string name_;
    std::string secondText_;
    IMeroStack* parent_;
};

}  // namespace velta::budget
