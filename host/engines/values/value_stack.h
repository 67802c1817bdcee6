// The typed value stack: exact arithmetic on field values. An operation that answers anything but
// Status::kOk leaves the stack and the storage it was given as they were.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "values/stack_item.h"
#include "values/status.h"

namespace velta::values {

class ValueStack {
public:
    // Pushes a field's value (see ReadItem for decimals and length).
    Status Push(const void* storage, uint32_t type, int decimals, uint32_t length);
    // Integer constants scaled by their decimals: 150 with 2 decimals is 1.50.
    Status PushLong(int32_t value, int decimals);   // type 0x56
    Status PushSum(int64_t value, int decimals);    // type 0x59
    Status PushQword(int64_t value, int decimals);  // type 0x54

    // Pops the top value into a field of the given type, decimals and length (see WriteItem).
    Status Pop(void* storage, uint32_t type, int decimals, uint32_t length);
    // Pops the top value as text into a buffer of `width` bytes including the terminator; numbers
    // with `decimals` decimals. A text that does not fit is cut at a character boundary; a number,
    // date or time that does not fit is kOverflow.
    Status PopFormatted(char* buffer, size_t width, int decimals);

    // Arithmetic takes numbers; dates and times count as their day numbers and minutes. Results are
    // numbers of type 0x59. Sub and Div take the first pushed of the two as their left operand.
    Status Add();
    Status Sub();
    Status Mul();
    // Quotient with as many decimals, up to Decimal::kMaxScale, as fit.
    Status Div();
    Status Neg();
    // At most `decimals` decimals, rounded half away from zero.
    Status Round(int decimals);

    Status Dup();
    Status Drop();
    void Clear() { items_.clear(); }

    // -1, 0 or 1; the value stays. A text or raw value is 0 when empty or all zero, else 1.
    Status Sign(int& out) const;
    // Removes the two top values and compares the first pushed with the last: -1, 0 or 1. Numbers,
    // dates and times compare by value, texts and raw values by their bytes; other pairs mismatch.
    Status Compare(int& out);

    // Position 0 is the top; null past the bottom.
    const StackItem* Peek(size_t position) const;
    size_t size() const { return items_.size(); }

private:
    using Operation = Status (*)(const Decimal& left, const Decimal& right, Decimal& out);

    Status PushNumber(int64_t value, int decimals, uint32_t type);
    // Replaces the two top values (left pushed first) by the result of `operation`.
    Status Combine(Operation operation);
    Status TopNumber(Decimal& out) const;
    // Replaces the `count` top values by a number.
    void ReplaceTopWith(size_t count, const Decimal& value);

    std::vector<StackItem> items_;
};

}  // namespace velta::values
