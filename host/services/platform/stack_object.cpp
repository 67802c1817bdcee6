// A module's value stack on the values engine.
#include <limits>

#include "core/host.h"
#include "objects.h"
#include "platform.h"

namespace velta::host {

namespace {

// Answer hands a status to the module by a plain cast, so the engine's numbers are the module's
// codes. These two are pinned at compile time: renumbering either side stops the build instead of
// changing what the module reads.
static_assert(static_cast<int>(values::Status::kOk) == kStackOk &&
              static_cast<int>(values::Status::kInvalidArgument) == kStackInvalidArgument);

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// status added later. A value outside the enumeration falls through to "unknown".
const char* StatusText(values::Status status) {
    switch (status) {
        case values::Status::kOk:
            return "ok";
        case values::Status::kOverflow:
            return "overflow";
        case values::Status::kDivisionByZero:
            return "division by zero";
        case values::Status::kStackUnderflow:
            return "too few values";
        case values::Status::kTypeMismatch:
            return "type mismatch";
        case values::Status::kBadText:
            return "unreadable text";
        case values::Status::kInvalidArgument:
            return "invalid argument";
    }
    return "unknown";
}

}  // namespace

// The status-returning operations all end here, so a failure leaves one transcript note, such as
// "value stack: Div: division by zero", and success leaves none. The note changes nothing in the
// answer: the module still gets the status as a number.
int StackObject::Answer(const char* operation, values::Status status) {
    if (status != values::Status::kOk)
        platform_.host().transcript().Note(std::string("value stack: ") + operation + ": " + StatusText(status));
    return static_cast<int>(status);
}

int StackObject::Push(const void* storage, uint32_t type, uint8_t decimals, uint16_t length) {
    return Answer("Push", stack_.Push(storage, type, decimals, length));
}
int StackObject::Pop(void* storage, uint32_t type, uint8_t decimals, uint16_t length) {
    return Answer("Pop", stack_.Pop(storage, type, decimals, length));
}
int StackObject::PushLong(int32_t value, uint8_t decimals) {
    return Answer("PushLong", stack_.PushLong(value, decimals));
}
int StackObject::PushQword(int64_t value, uint8_t decimals) {
    return Answer("PushQword", stack_.PushQword(value, decimals));
}
// The option selects the platform's layout of the text; every option shows the plain number here.
int StackObject::PopFormatted(char* buffer, size_t width, uint8_t decimals, int) {
    return Answer("PopFormatted", stack_.PopFormatted(buffer, width, decimals));
}
int StackObject::Add() { return Answer("Add", stack_.Add()); }
int StackObject::Sub() { return Answer("Sub", stack_.Sub()); }
int StackObject::Mul() { return Answer("Mul", stack_.Mul()); }
int StackObject::Div() { return Answer("Div", stack_.Div()); }
int StackObject::Neg() { return Answer("Neg", stack_.Neg()); }
int StackObject::Round(uint8_t decimals) { return Answer("Round", stack_.Round(decimals)); }
int StackObject::Dup() { return Answer("Dup", stack_.Dup()); }
int StackObject::Drop() { return Answer("Drop", stack_.Drop()); }

int StackObject::Sign(int* out) {
    int sign = 0;
    // A null target is refused before the engine is asked, so the stack is not touched in that
    // case.
    const values::Status status = out ? stack_.Sign(sign) : values::Status::kInvalidArgument;
    // The result goes through a local, so the caller's variable keeps its old content when the
    // operation fails.
    if (status == values::Status::kOk) *out = sign;
    return Answer("Sign", status);
}

int StackObject::Compare(int* out) {
    int order = 0;
    // The same order as in Sign: a null target answers kInvalidArgument without a call to the
    // engine.
    const values::Status status = out ? stack_.Compare(order) : values::Status::kInvalidArgument;
    if (status == values::Status::kOk) *out = order;
    return Answer("Compare", status);
}

// Unlike the other operations this answers 1 when it filled the target and 0 when there is no item
// at that position or no target. It does not go through Answer, so a miss leaves no note.
int StackObject::Peek(size_t position, StackPeek* out) {
    const values::StackItem* item = stack_.Peek(position);
    if (item == nullptr || out == nullptr) return 0;
    *out = StackPeek{item->type, static_cast<uint8_t>(item->decimals()), 0};
    // The number is handed over without its decimal point, which the decimals field supplies:
    // 12.34 held with 2 decimals is given as 1234.
    const values::Int128 unscaled = item->number.unscaled();
    // The range is compared in 128 bits before the cast, which would otherwise cut off the high
    // bits. A number beyond 64 bits still answers 1, with its type and decimals set and the value
    // left at 0.
    if (item->kind == values::ItemKind::kNumber && unscaled >= std::numeric_limits<int64_t>::min() &&
        unscaled <= std::numeric_limits<int64_t>::max())
        out->value = static_cast<int64_t>(unscaled);
    // Dates and times keep their value in moment, not in number. An item of some other kind that
    // is not a number leaves the value at 0.
    if (item->kind == values::ItemKind::kDate || item->kind == values::ItemKind::kTime) out->value = item->moment;
    return 1;
}

}  // namespace velta::host
