// Outcome of value operations. Anything but kOk means the operation changed nothing.
#pragma once

namespace velta::values {

enum class Status {
    kOk,
    kOverflow,  // the exact result does not fit 128 bits or the receiving storage
    kDivisionByZero,
    kStackUnderflow,   // fewer items on the stack than the operation takes
    kTypeMismatch,     // the values' kinds do not convert to each other
    kBadText,          // a text that does not read as a number, date or time
    kInvalidArgument,  // null storage, decimals out of range, a type without storage
};

}  // namespace velta::values
